#ifndef VEXLIB_TCPCLIENT_H
#define VEXLIB_TCPCLIENT_H

#include <string>

// A non-blocking TCP client over one IPv4 stream socket.
class TCP_client
{
public:
    TCP_client() {}
    ~TCP_client() { close(); }
    TCP_client(const TCP_client&) = delete;
    TCP_client& operator=(const TCP_client&) = delete;

    // Resolves the host (a name or a dotted address), starts the connection and returns at once.
    // Closes any earlier socket first. False when no connection could be started.
    bool initialise(const std::string& host, unsigned short port, unsigned timeout = 0);
    // The connection stands: the socket accepts writing and the connect met no error.
    bool connected();
    bool initialised() const { return m_socket >= 0; }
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
    bool Poll(short events, int wait);
    bool Fail(int err);

    int m_socket = -1;
    int m_error = 0;
    bool m_connected = false;
};

#endif
