#ifndef TARVELA_TRANSFERFILE_H
#define TARVELA_TRANSFERFILE_H

#include "streams/streams.h"

#include <atomic>
#include <string>
#include <wx/string.h>

// The file a transfer writes into. It is created (or emptied) by Open, by the first byte that
// arrives or by Close: a request that is refused, and so never closes it, leaves the file as it was.
// Bytes reach the disk in blocks, and always by Flush and Close. A write the file refuses is kept
// in mind: from then on the sink takes nothing and Failed is true, so the transfer is never taken
// for a good one.
class TransferFile : public OutStreamInterface
{
public:
    explicit TransferFile(const wxString& path);
    ~TransferFile() override;
    TransferFile(const TransferFile&) = delete;
    TransferFile& operator=(const TransferFile&) = delete;

    int Write(const void* data, int size) override;

    // Creates or empties the file now; false when it cannot be.
    bool Open();
    // Puts what is held on the disk (the writer's thread, or any once the transfer has ended);
    // false when the file failed or has been removed meanwhile.
    bool Flush();
    // Creates the file when nothing came (an empty transfer leaves an empty file), then closes
    // it; a closed file takes nothing more. False when the file failed.
    bool Close();

    // May be asked on any thread while the transfer runs.
    bool Failed() const { return m_failed; }
    // Names the file and why it failed; only once the transfer has ended.
    wxString Error() const;
    const wxString& GetPath() const { return m_path; }

private:
    size_t WriteOut(const char* data, size_t size);
    void Fail(int error);

    const wxString m_path;
    int m_fd = -1;
    std::string m_buffer;
    bool m_closed = false;
    std::atomic<bool> m_failed{false};
    int m_error = 0;
};

#endif
