// Loopback fakes for the network tests: a TCP server that accepts
// connections and plays a script on each, and a UDP server that answers
// each datagram through a handler. Both listen on 127.0.0.1 with a port the
// system picks, run in a thread of their own and serve until the test stops
// them (their destructors do). A busy machine may keep a client away for a
// long time, so no wait here gives up early: each ends on its event, on the
// stop, or at a ceiling of minutes that only a real hang reaches.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace qm::crashreport::testing {

// The longest any wait of a test goes on: the sign of a hang, not a time
// anything is expected to take.
inline constexpr int kHangCeilingMs = 5 * 60 * 1000;
// How long a client under test waits on the fakes when they are to answer.
inline constexpr uint32_t kClientTimeoutMs = kHangCeilingMs;

inline int BoundLoopbackSocket(int type, uint16_t& port) {
  int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  port = ntohs(address.sin_port);
  return fd;
}

// True once fd has input; false when the stop's pipe (-1: none) is written
// first, or at the ceiling.
inline bool WaitForInput(int fd, int stop = -1) {
  pollfd watched[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
  return ::poll(watched, stop < 0 ? 1 : 2, kHangCeilingMs) > 0 && (watched[1].revents & POLLIN) == 0 &&
         watched[0].revents != 0;
}

// A pipe whose writing end stops a server's waits; once written, it stays
// readable.
class TStopPipe {
 public:
  TStopPipe() {
    if (::pipe(ends_) != 0) ends_[0] = ends_[1] = -1;
  }
  ~TStopPipe() {
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  TStopPipe(const TStopPipe&) = delete;
  TStopPipe& operator=(const TStopPipe&) = delete;
  void Raise() { [[maybe_unused]] long written = ::write(ends_[1], "x", 1); }
  int Readable() const { return ends_[0]; }

 private:
  int ends_[2] = {-1, -1};
};

// A one-shot signal between the test and a server thread.
class TSignal {
 public:
  void Raise() {
    std::lock_guard lock(mutex_);
    raised_ = true;
    changed_.notify_all();
  }
  bool Wait() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(kHangCeilingMs), [&] { return raised_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool raised_ = false;
};

// The server side of one accepted connection.
class TServerConnection {
 public:
  TServerConnection(int fd, int stop) : fd_(fd), stop_(stop) {}
  // What stops the server's waits, for a connection of its own it opens.
  int StopSignal() const { return stop_; }
  void Write(const std::string& text) { ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
  // Reads up to and including `end`; what was read so far when the peer
  // closes or the server is stopped.
  std::string ReadUntil(const std::string& end) {
    while (buffer_.find(end) == std::string::npos && Fill()) {
    }
    size_t at = buffer_.find(end);
    size_t take = at == std::string::npos ? buffer_.size() : at + end.size();
    std::string result = buffer_.substr(0, take);
    buffer_.erase(0, take);
    return result;
  }
  std::string ReadLine() { return ReadUntil("\r\n"); }
  // Reads exactly `count` bytes (fewer when the peer stops early).
  std::string ReadCount(size_t count) {
    while (buffer_.size() < count && Fill()) {
    }
    std::string result = buffer_.substr(0, count);
    buffer_.erase(0, result.size());
    return result;
  }
  // Reads until the peer closes its side.
  std::string ReadToEnd() {
    while (Fill()) {
    }
    return std::exchange(buffer_, std::string());
  }

 private:
  bool Fill() {
    if (!WaitForInput(fd_, stop_)) return false;
    char chunk[4096];
    long got = ::recv(fd_, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(got));
    return true;
  }
  int fd_;
  int stop_;
  std::string buffer_;
};

// Accepts `connections` connections in turn and plays the script on each,
// until it has served them all or is stopped.
class TLoopbackTCPServer {
 public:
  using TScript = std::function<void(TServerConnection&, int index)>;
  explicit TLoopbackTCPServer(TScript script, int connections = 1) {
    listener_ = BoundLoopbackSocket(SOCK_STREAM, port_);
    ::listen(listener_, 8);
    thread_ = std::thread([this, script = std::move(script), connections] {
      for (int i = 0; i < connections; ++i) {
        if (!WaitForInput(listener_, stop_.Readable())) break;
        int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) break;
        TServerConnection connection(fd, stop_.Readable());
        script(connection, i);
        ::close(fd);
      }
    });
  }
  ~TLoopbackTCPServer() {
    stop_.Raise();
    Join();
    ::close(listener_);
  }
  uint16_t Port() const { return port_; }
  // Waits until every connection was served (or the ceiling was reached).
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  TStopPipe stop_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

// Answers each datagram with what the handler returns (nothing when it
// returns no value) until destroyed.
class TLoopbackUDPServer {
 public:
  using THandler = std::function<std::optional<std::string>(const std::string& query)>;
  explicit TLoopbackUDPServer(THandler handler) {
    socket_ = BoundLoopbackSocket(SOCK_DGRAM, port_);
    thread_ = std::thread([this, handler = std::move(handler)] {
      for (;;) {
        pollfd watched[2] = {{socket_, POLLIN, 0}, {stop_.Readable(), POLLIN, 0}};
        if (::poll(watched, 2, kHangCeilingMs) <= 0) break;
        if (watched[1].revents & POLLIN) {
          // Datagrams sent before the stop are in the buffer already.
          char unread[2048];
          while (::recv(socket_, unread, sizeof unread, MSG_DONTWAIT) >= 0) ++queries_;
          break;
        }
        char datagram[2048];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        long got = ::recvfrom(socket_, datagram, sizeof datagram, 0,
                              reinterpret_cast<sockaddr*>(&from), &size);
        if (got < 0) continue;
        ++queries_;
        if (auto reply = handler(std::string(datagram, static_cast<size_t>(got))))
          ::sendto(socket_, reply->data(), reply->size(), 0, reinterpret_cast<sockaddr*>(&from), size);
      }
    });
  }
  ~TLoopbackUDPServer() {
    Stop();
    ::close(socket_);
  }
  uint16_t Port() const { return port_; }
  // Stops answering; afterwards Queries() counts every datagram received.
  void Stop() {
    if (!thread_.joinable()) return;
    stop_.Raise();
    thread_.join();
  }
  int Queries() const { return queries_; }

 private:
  int socket_ = -1;
  TStopPipe stop_;
  uint16_t port_ = 0;
  std::atomic<int> queries_{0};
  std::thread thread_;
};

}  // namespace qm::crashreport::testing
