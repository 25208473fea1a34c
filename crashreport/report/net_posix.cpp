// POSIX implementation of the network layer's system calls (see net_posix.h).
#include "crashreport/report/net_posix.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace qm::crashreport::netos {

int OpenIPv4Socket(bool tcp) {
  return ::socket(AF_INET, (tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
}

uint32_t ResolveIPv4(const std::string& host) {
  in_addr dotted{};
  if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1) return dotted.s_addr;
  addrinfo hints{};
  // Asking for AF_INET alone is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
    return 0;
  uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(found);
  return address;
}

namespace {

bool SetNonBlocking(int fd, bool on) {
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, flags) == 0;
}

// Splits the milliseconds into seconds and microseconds: 2500 becomes 2 seconds and 500000
// microseconds. These options take a zero time as no limit, so timeout_ms has to be above 0 for a
// bound to apply.
void BoundTransfers(int fd, uint32_t timeout_ms) {
  timeval limit{};
  limit.tv_sec = static_cast<time_t>(timeout_ms / 1000);
  limit.tv_usec = static_cast<suseconds_t>((timeout_ms % 1000) * 1000);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

}  // namespace

int ConnectWithin(int fd, uint32_t address, uint16_t port, uint32_t timeout_ms) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  target.sin_addr.s_addr = address;
  if (!SetNonBlocking(fd, true)) return errno;
  int code = 0;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
    code = errno;
    // On a non-blocking socket EINPROGRESS means that the handshake is still under way; another
    // code is final and is returned as it is.
    if (code == EINPROGRESS) {
      pollfd watched{fd, POLLOUT, 0};
      int ready;
      do {
        ready = ::poll(&watched, 1, static_cast<int>(timeout_ms));
      } while (ready < 0 && errno == EINTR);
      if (ready == 0) {
        code = ETIMEDOUT;
      } else if (ready < 0) {
        code = errno;
      } else {
        socklen_t size = sizeof code;
        // The socket also polls as ready when the attempt failed, so SO_ERROR decides. It
        // overwrites EINPROGRESS in code with 0 for a connection made, or with the reason for the
        // failure.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &size) != 0) code = errno;
      }
    }
  }
  if (code == 0 && !SetNonBlocking(fd, false)) code = errno;
  if (code == 0) BoundTransfers(fd, timeout_ms);
  return code;
}

long SendSome(int fd, const char* data, size_t count) {
  return static_cast<long>(::send(fd, data, count, MSG_NOSIGNAL));
}

long ReceiveSome(int fd, char* buffer, size_t count) {
  return static_cast<long>(::recv(fd, buffer, count, 0));
}

long BytesWaiting(int fd) {
  int waiting = 0;
  if (::ioctl(fd, FIONREAD, &waiting) != 0) return -1;
  return waiting;
}

// The deadline is fixed once, so a signal that interrupts poll does not restart the wait: with
// 1000 ms and an interruption after 400, the next poll gets 600.
TWaitResult WaitReadable(int fd, uint32_t timeout_ms) {
  uint64_t deadline = MonotonicMilliseconds() + timeout_ms;
  for (;;) {
    uint64_t now = MonotonicMilliseconds();
    int left = now >= deadline ? 0 : static_cast<int>(deadline - now);
    pollfd watched{fd, POLLIN, 0};
    int ready = ::poll(&watched, 1, left);
    if (ready > 0) return TWaitResult::kReadable;
    if (ready == 0) return TWaitResult::kTimedOut;
    if (errno != EINTR) return TWaitResult::kFailed;
  }
}

int CloseSocket(int fd) { return ::close(fd) == 0 ? 0 : errno; }

// Once ConnectWithin has set the transfer limits, a send or receive that runs out of time fails
// with these codes, which is why TStreamConnection::SendAll reports them as a time-out.
bool IsWouldBlock(int code) { return code == EAGAIN || code == EWOULDBLOCK; }

std::string SystemErrorText(int code) {
  char buffer[256] = {};
  // The GNU strerror_r may return a static text instead of filling buffer.
  const char* text = ::strerror_r(code, buffer, sizeof buffer);
  return text ? std::string(text) : std::string();
}

uint64_t MonotonicMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

}  // namespace qm::crashreport::netos
