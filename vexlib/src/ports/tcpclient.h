#ifndef VEXLIB_TCPCLIENT_H
#define VEXLIB_TCPCLIENT_H

#include <functional>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <vector>

// One address of a host, of either IP family; the port is filled in when connecting.
struct HostAddress
{
    sockaddr_storage address;
    socklen_t length;
};

// Looks host names up on threads of their own: the system resolver cannot be cancelled, and a
// name server that is down may never answer. A try for a name whose lookup still runs joins that
// lookup, and at most maxRunning lookups run at once, so retries against a dead name server do
// not pile up threads.
class HostLookups
{
public:
    // true with the addresses of host, in the order to try them. May take as long as it likes.
    using Resolver = std::function<bool(const std::string& host, std::vector<HostAddress>* found)>;
    static bool ResolveByName(const std::string& host, std::vector<HostAddress>* found);
    // The program's lookups, through the system resolver.
    static HostLookups& System();

    explicit HostLookups(Resolver resolve = ResolveByName, int maxRunning = 4);
    HostLookups(const HostLookups&) = delete;
    HostLookups& operator=(const HostLookups&) = delete;

    struct Lookup;
    // The lookup of host still running, or a new one; null when maxRunning lookups of other
    // names run (or no thread could be had).
    std::shared_ptr<Lookup> Start(const std::string& host);
    // Lookups whose resolver has not answered yet: the threads they hold.
    int Running() const;

private:
    struct State;
    std::shared_ptr<State> m_state; // shared with the lookup threads, which may outlive this
};

// A non-blocking TCP client over one stream socket of either IP family.
class TCP_client
{
public:
    explicit TCP_client(HostLookups& lookups = HostLookups::System()) : m_lookups(&lookups) {}
    ~TCP_client() { close(); }
    TCP_client(const TCP_client&) = delete;
    TCP_client& operator=(const TCP_client&) = delete;

    // Starts the connection to a host (a name, or an address of either family) and returns at
    // once: a name is looked up through the lookups, so that a slow resolver cannot hold the
    // caller past its time limit or its cancel. Closes any earlier socket first. False when no
    // connection could be started.
    bool initialise(const std::string& host, unsigned short port, unsigned timeout = 0);
    // The connection stands: the socket accepts writing and the connect met no error. Once the
    // lookup has answered, this call starts the connect; a refused address makes it try the
    // host's next one.
    bool connected();
    bool initialised() const { return m_socket >= 0; }
    // The lookup of the host name has not answered yet.
    bool resolving() const { return m_lookup != nullptr; }
    // Host names are looked up there from the next initialise on.
    void set_lookups(HostLookups& lookups) { m_lookups = &lookups; }
    // The socket error recorded (an errno value), 0 for none.
    int error() const { return m_error; }

    // Sends what the socket takes now and erases it from the front of data; sends nothing and
    // answers true when the socket takes nothing now. False on a socket error.
    bool send(std::string& data);
    // Waits at most wait ms until the socket takes data.
    bool send_ready(int wait = 0);
    // Waits at most wait ms until bytes or the peer's close are waiting.
    bool receive_ready(int wait = 0);
    // Appends the bytes waiting now, at most 64 KiB: a fast sender neither holds the caller nor
    // fills its memory. False on a socket error or once the peer has closed (after appending
    // what came before the close).
    bool receive(std::string& data);
    void close();

private:
    // Starts the connect to the next address not tried yet; false when none could be started.
    bool StartNext();
    bool FinishLookup();
    bool Poll(short events, int wait);
    bool Fail(int err);

    int m_socket = -1;
    int m_error = 0;
    bool m_connected = false;
    unsigned short m_port = 0;
    std::vector<HostAddress> m_addresses;
    size_t m_next = 0; // the first address not tried yet
    HostLookups* m_lookups;
    std::shared_ptr<HostLookups::Lookup> m_lookup;
};

#endif
