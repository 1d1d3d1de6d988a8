#ifndef VEXLIB_RECORDTEXTFILTERS_H
#define VEXLIB_RECORDTEXTFILTERS_H

#include "streams/streams.h"

#include <string>

// The text that the data and dump filters of both families share, written into a sink that the
// filter does not own.

// Record fields: the date first, then the time and each value after a blank; a missing value
// shows as "*".
template <class Parser> class FieldTextFilter : public Parser
{
public:
    explicit FieldTextFilter(OutStreamInterface* out) : m_out(out) {}

    void OnDate(std::string date) override { Put(date); }
    void OnTime(std::string time) override { Put(" " + time); }
    void OnValue(std::string value) override
    {
        Put(value.empty() ? std::string(" *") : " " + value);
    }

protected:
    void Put(const std::string& text) { m_out->Write(text.data(), int(text.size())); }

    OutStreamInterface* m_out;
};

// A data retrieval: the header line ends in CR LF; errors stand on lines of their own.
template <class Parser> class DataTextFilter : public FieldTextFilter<Parser>
{
public:
    using FieldTextFilter<Parser>::FieldTextFilter;

    void OnHeader(std::string header) override
    {
        this->Put(header);
        this->Put("\r\n");
    }
    void OnCrcError() override { this->Put("\nError CRC!\n"); }
    void OnError() override { this->Put("\nError!\n"); }
};

// Raw output: every byte the decoder counts, unchanged. The bytes go to the sink in blocks: a file
// sink would otherwise make a system call per byte.
template <class Parser> class ByteCopyFilter : public Parser
{
public:
    explicit ByteCopyFilter(OutStreamInterface* out) : m_out(out) { this->m_itemTexts = false; }

    int Write(const void* data, int size) override
    {
        Parser::Write(data, size);
        Flush();
        return 0;
    }
    void OnByte(unsigned char byte) override
    {
        if (m_copied == sizeof m_copy)
            Flush();
        m_copy[m_copied++] = byte;
    }

protected:
    OutStreamInterface* m_out;

private:
    void Flush()
    {
        if (m_copied > 0)
            m_out->Write(m_copy, m_copied);
        m_copied = 0;
    }

    unsigned char m_copy[4096];
    int m_copied = 0;
};

#endif
