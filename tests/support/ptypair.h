#ifndef TESTS_PTYPAIR_H
#define TESTS_PTYPAIR_H

#include <string>

// A raw pseudo-terminal: the program opens SlaveName() as its serial device and the test plays
// the far end on the master. Throws std::runtime_error when no pseudo-terminal can be had.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlaveName() const { return m_slaveName; }
    int MasterFd() const { return m_master; }
    // Sends every byte from the far end.
    void WriteMaster(const std::string& bytes);
    // What the program sent: reads until count bytes came or timeoutMs passed.
    std::string ReadMaster(size_t count, int timeoutMs);
    // The far end goes away: the line hangs up.
    void CloseMaster();

private:
    int m_master = -1;
    int m_slave = -1; // kept open so that the master never sees a hang-up of its own
    std::string m_slaveName;
};

#endif
