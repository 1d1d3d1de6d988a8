#ifndef VEXLIB_TCPCLIENT_H
#define VEXLIB_TCPCLIENT_H

#include <functional>
#include <memory>
#include <string>

struct in_addr;

// A non-blocking TCP client over one IPv4 stream socket.
class TCP_client
{
public:
    // Looks a host name up; true with its IPv4 address. May take as long as the system resolver.
    using Resolver = std::function<bool(const std::string& host, in_addr* address)>;
    static bool ResolveByName(const std::string& host, in_addr* address);

    TCP_client() {}
    ~TCP_client() { close(); }
    TCP_client(const TCP_client&) = delete;
    TCP_client& operator=(const TCP_client&) = delete;

    // Starts the connection to a host (a name or a dotted address) and returns at once: a name is
    // looked up on a thread of its own, so that a slow resolver cannot hold the caller past its
    // time limit or its cancel. Closes any earlier socket first. False when no connection could
    // be started.
    bool initialise(const std::string& host, unsigned short port, unsigned timeout = 0);
    // The connection stands: the socket accepts writing and the connect met no error. Once the
    // lookup of a name has answered, this call starts the connect.
    bool connected();
    bool initialised() const { return m_socket >= 0; }
    // The lookup of the host name has not answered yet.
    bool resolving() const { return m_lookup != nullptr; }
    // Host names are looked up through resolve from the next initialise on.
    void set_resolver(Resolver resolve) { m_resolve = std::move(resolve); }
    // The first socket error recorded (an errno value), 0 for none.
    int error() const { return m_error; }

    // Sends what the socket takes now and erases it from the front of data; sends nothing and
    // answers true when the socket takes nothing now. False on a socket error.
    bool send(std::string& data);
    // Waits at most wait ms until the socket takes data.
    bool send_ready(int wait = 0);
    // Waits at most wait ms until bytes or the peer's close are waiting.
    bool receive_ready(int wait = 0);
    // Appends every byte waiting now. False on a socket error or once the peer has closed (after
    // appending what came before the close).
    bool receive(std::string& data);
    void close();

private:
    struct Lookup;
    bool Start(const in_addr& address);
    bool FinishLookup();
    bool Poll(short events, int wait);
    bool Fail(int err);

    int m_socket = -1;
    int m_error = 0;
    bool m_connected = false;
    unsigned short m_port = 0;
    std::shared_ptr<Lookup> m_lookup; // shared with its thread, which may outlive a close
    Resolver m_resolve = ResolveByName;
};

#endif
