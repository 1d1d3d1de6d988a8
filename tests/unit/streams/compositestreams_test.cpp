/*
 * Tests composite streams that pass one call on to several members in the order they were added.
 * CompositeOutStream writes each block to its sinks. CompositeInStream reads from its first member
 * and hands the count and data to the members after it. The doubles log what they receive and,
 * through a shared vector, the order in which they are released. The tests check the results, that
 * the end and errors reach later members, and that an owning composite releases its members in
 * order while a non-owning one leaves them alone.
 */
#include "streams/compositestreams.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records what it is given and, when released, its name in a shared log.
struct Member
{
    std::string name;
    // Optional: when it is null, Released records nothing.
    std::vector<std::string>* releases = nullptr;
    void Released() const
    {
        if (releases)
            releases->push_back(name);
    }
};

// Takes at most m_limit bytes of each block, so a small limit gives the short count the composite
// must react to.
class Sink : public OutStreamInterface, public Member
{
public:
    explicit Sink(int limit = 1 << 30) : m_limit(limit) {}
    // Deletes itself, so only sinks made with new may be released; the ones on the stack sit only
    // in non-owning composites.
    void Release() override
    {
        Released();
        delete this;
    }
    int Write(const void* data, int size) override
    {
        int n = std::min(size, m_limit);
        received.append(static_cast<const char*>(data), n);
        ++calls;
        return n;
    }
    std::string received;
    int calls = 0;

private:
    int m_limit;
};

// Gives its text in one block, then 0 (or a fixed result when set).
class Source : public InStreamInterface, public Member
{
public:
    explicit Source(std::string text, int result = 0) : m_text(std::move(text)), m_result(result) {}
    void Release() override
    {
        Released();
        delete this;
    }
    int Read(void* buf, int size) override
    {
        // A non-zero result replaces every read; the tests use -1 as a source error.
        if (m_result != 0)
            return m_result;
        int n = std::min(size, static_cast<int>(m_text.size()));
        std::memcpy(buf, m_text.data(), n);
        // Erasing what was copied makes the next read go on from there, and return 0 once empty.
        m_text.erase(0, n);
        return n;
    }

private:
    std::string m_text;
    int m_result;
};

// Counts the bytes it sees, as a progress gauge does.
class Counter : public InStreamObserver, public Member
{
public:
    void Release() override
    {
        Released();
        delete this;
    }
    int total = 0;
    int blocks = 0;
    std::string seen;

protected:
    // Per the tests, it is not reached for the final 0 or for an error.
    void Observe(const void* data, int size) override
    {
        total += size;
        ++blocks;
        seen.append(static_cast<const char*>(data), size);
    }
};

// An observer that notes the count of every call, the end and errors included; a faulty one
// answers a different count.
class CallLog : public InStreamInterface
{
public:
    explicit CallLog(bool faulty = false) : m_faulty(faulty) {}
    // The size here is the count the composite passes on, not a buffer size: 4, 3 and then 0 for
    // "program", or -1 on an error.
    int Read(void*, int size) override
    {
        counts.push_back(size);
        return m_faulty ? size - 1 : size;
    }
    std::vector<int> counts;

private:
    bool m_faulty;
};

} // namespace

TEST(CompositeOutStream, EmptyWritesNothing)
{
    CompositeOutStream out(false);
    EXPECT_EQ(out.Write("abc", 3), 0);
}

TEST(CompositeOutStream, ShortMemberStopsTheRestAndFirstCountIsTheResult)
{
    struct Case { int secondLimit; int expected; const char* third; };
    // A second sink taking all 5 lets the third get "hello"; one taking 2 of 5 stops the third,
    // yet the result stays the first sink's 5.
    const Case cases[] = {{10, 5, "hello"}, {2, 5, ""}};
    for (const Case& c : cases) {
        Sink first, second(c.secondLimit), third;
        CompositeOutStream out(false);
        out.Add(&first);
        out.Add(&second);
        out.Add(&third);
        EXPECT_EQ(out.Write("hello", 5), c.expected);
        EXPECT_EQ(first.received, "hello");
        EXPECT_EQ(third.received, c.third);
    }
    Sink shortFirst(3), full;
    CompositeOutStream out(false);
    out.Add(&shortFirst);
    out.Add(&full);
    EXPECT_EQ(out.Write("hello", 5), 3);
    EXPECT_EQ(full.received, "hello"); // full block offered; counts differ, nothing after it
}

TEST(CompositeInStream, ObserversSeeEveryBlockAndTheEnd)
{
    Source source("program");
    Counter counter, second;
    CallLog log;
    CompositeInStream in(false);
    in.Add(&source);
    in.Add(&counter);
    in.Add(&second);
    in.Add(&log);
    char buf[4];
    std::string read;
    int n;
    // Reading 4 at a time gives "prog", "ram", then 0.
    while ((n = in.Read(buf, sizeof buf)) > 0)
        read.append(buf, n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(read, "program");
    EXPECT_EQ(counter.seen, "program");
    EXPECT_EQ(counter.blocks, 2); // the final 0 is not a block
    EXPECT_EQ(second.total, 7);
    EXPECT_EQ(log.counts, (std::vector<int>{4, 3, 0})); // the end reaches the observers too
    in.Clear();
    // After Clear there is no source left, so Read gives 0.
    EXPECT_EQ(in.Read(buf, sizeof buf), 0);
}

TEST(CompositeInStream, SourceErrorPassesThroughUncounted)
{
    Source source("", -1);
    Counter counter;
    CallLog log;
    CompositeInStream in(false);
    in.Add(&source);
    in.Add(&counter);
    in.Add(&log);
    char buf[4];
    EXPECT_EQ(in.Read(buf, sizeof buf), -1);
    EXPECT_EQ(counter.total, 0);
    EXPECT_EQ(counter.blocks, 0);
    EXPECT_EQ(log.counts, (std::vector<int>{-1}));
}

TEST(CompositeInStream, ObserverWithAnotherCountStopsLaterOnes)
{
    Source source("abc");
    CallLog faulty(true);
    Counter counter;
    CompositeInStream in(false);
    in.Add(&source);
    in.Add(&faulty);
    in.Add(&counter);
    char buf[8];
    // The faulty member answers 2 for 3, so the counter after it is never called, while Read still
    // returns the source's 3.
    EXPECT_EQ(in.Read(buf, sizeof buf), 3);
    EXPECT_EQ(faulty.counts, (std::vector<int>{3}));
    EXPECT_EQ(counter.total, 0);
}

TEST(CompositeStreams, OwningReleasesInOrderNonOwningLeavesMembersAlive)
{
    std::vector<std::string> releases;
    // Names any Member-based double and points it at the shared log.
    auto named = [&](auto* member, const char* name) {
        member->name = name;
        member->releases = &releases;
        return member;
    };
    {
        CompositeOutStream out(true);
        out.Add(named(new Sink, "a"));
        out.Add(named(new Sink, "b"));
        out.Add(named(new Sink, "c"));
        out.Clear();
        EXPECT_EQ(releases, (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(out.Write("x", 1), 0);
        // Added after Clear and released when the owning composite is destroyed, after a, b and c.
        out.Add(named(new Sink, "d"));
    }
    {
        CompositeInStream in(true);
        in.Add(named(new Source("x"), "e"));
        in.Add(named(new Counter, "f"));
    }
    EXPECT_EQ(releases, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));

    releases.clear();
    // The object outlives a non-owning composite; neither Clear nor destruction may release it or
    // write to it.
    Sink* kept = named(new Sink, "kept");
    {
        CompositeOutStream out(false);
        out.Add(kept);
        out.Clear();
        EXPECT_EQ(out.Write("x", 1), 0);
        out.Add(kept);
    }
    EXPECT_TRUE(releases.empty());
    EXPECT_EQ(kept->calls, 0);
    kept->Release();
    EXPECT_EQ(releases, (std::vector<std::string>{"kept"}));
}
