// The operating-system side of the crash-report library's sockets: IPv4
// sockets with a bounded connect, waiting for data with poll, and the
// system's texts for error codes. Everything above this file speaks in
// descriptors and errno values only, so the client classes stay free of
// system headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qm::crashreport::netos {

// A new IPv4 stream (tcp) or datagram socket, or -1 with errno set.
int OpenIPv4Socket(bool tcp);

// The first IPv4 address of `host` (a name or a dotted address) in network
// byte order, or 0 when it cannot be resolved.
uint32_t ResolveIPv4(const std::string& host);

// Connects `fd` to address:port (address in network order, port in host
// order), giving up after `timeout_ms`. Returns 0 or the errno value of the
// failure (ETIMEDOUT when the time ran out). The socket is left blocking,
// with each send and receive bounded by the same time so that a stalled
// peer cannot hold the caller for ever.
int ConnectWithin(int fd, uint32_t address, uint16_t port, uint32_t timeout_ms);

// send() without SIGPIPE; -1 with errno set on failure.
long SendSome(int fd, const char* data, size_t count);
// recv(); -1 with errno set on failure.
long ReceiveSome(int fd, char* buffer, size_t count);
// Bytes waiting to be read (the size of the next datagram for UDP), or -1.
long BytesWaiting(int fd);

enum class TWaitResult { kReadable, kTimedOut, kFailed };
// Waits up to `timeout_ms` until `fd` has data, an end of stream or an error.
TWaitResult WaitReadable(int fd, uint32_t timeout_ms);

// Closes the descriptor; 0 or the errno value of the failure.
int CloseSocket(int fd);

// True when errno value `code` only means that the call would have blocked.
bool IsWouldBlock(int code);

// The system's message for errno value `code`.
std::string SystemErrorText(int code);

// Milliseconds of a monotonic clock, for deadlines.
uint64_t MonotonicMilliseconds();

}  // namespace qm::crashreport::netos
