// A loopback HTTPS fake for the TLS tests: accepts one connection, runs the
// server side of the handshake with a given certificate, reads one request
// and answers it. It uses the system's TLS library, loaded by name as the
// library itself does; tests skip when it is missing.
#pragma once

#include <dlfcn.h>
#include <sys/time.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "http_test_server.h"

namespace qm::crashreport::testing {

class TTLSServerLibrary {
 public:
  static const TTLSServerLibrary* Get() {
    static TTLSServerLibrary library;
    return library.loaded_ ? &library : nullptr;
  }
  const void* (*TLS_server_method)();
  void* (*SSL_CTX_new)(const void*);
  void (*SSL_CTX_free)(void*);
  int (*SSL_CTX_use_certificate_file)(void*, const char*, int);
  int (*SSL_CTX_use_PrivateKey_file)(void*, const char*, int);
  void* (*SSL_new)(void*);
  void (*SSL_free)(void*);
  int (*SSL_set_fd)(void*, int);
  int (*SSL_accept)(void*);
  int (*SSL_read)(void*, void*, int);
  int (*SSL_write)(void*, const void*, int);
  int (*SSL_shutdown)(void*);

 private:
  TTLSServerLibrary() {
    void* handle = ::dlopen("libssl.so.3", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return;
    loaded_ = Bind(handle, "TLS_server_method", TLS_server_method) && Bind(handle, "SSL_CTX_new", SSL_CTX_new) &&
              Bind(handle, "SSL_CTX_free", SSL_CTX_free) &&
              Bind(handle, "SSL_CTX_use_certificate_file", SSL_CTX_use_certificate_file) &&
              Bind(handle, "SSL_CTX_use_PrivateKey_file", SSL_CTX_use_PrivateKey_file) &&
              Bind(handle, "SSL_new", SSL_new) && Bind(handle, "SSL_free", SSL_free) &&
              Bind(handle, "SSL_set_fd", SSL_set_fd) && Bind(handle, "SSL_accept", SSL_accept) &&
              Bind(handle, "SSL_read", SSL_read) && Bind(handle, "SSL_write", SSL_write) &&
              Bind(handle, "SSL_shutdown", SSL_shutdown);
  }
  template <typename F>
  static bool Bind(void* handle, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(handle, name));
    return function != nullptr;
  }
  bool loaded_ = false;
};

// Serves `reply` to one HTTPS request; `Request()` gives what was asked
// (empty when the handshake failed).
class THTTPSFake {
 public:
  THTTPSFake(const std::string& folder, const char* certificate, const char* key, std::string reply)
      : reply_(std::move(reply)) {
    certificate_path_ = folder + "/server.pem";
    key_path_ = folder + "/server.key";
    std::ofstream(certificate_path_) << certificate;
    std::ofstream(key_path_) << key;
    listener_ = BoundLoopbackSocket(SOCK_STREAM, port_);
    ::listen(listener_, 1);
    thread_ = std::thread([this] { Serve(); });
  }
  ~THTTPSFake() {
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
    std::remove(certificate_path_.c_str());
    std::remove(key_path_.c_str());
  }
  uint16_t Port() const { return port_; }
  const std::string& Request() {
    if (thread_.joinable()) thread_.join();
    return request_;
  }

 private:
  void Serve() {
    const TTLSServerLibrary* tls = TTLSServerLibrary::Get();
    if (tls == nullptr || !WaitForInput(listener_)) return;
    int fd = ::accept(listener_, nullptr, nullptr);
    void* context = tls->SSL_CTX_new(tls->TLS_server_method());
    constexpr int kPEM = 1;
    tls->SSL_CTX_use_certificate_file(context, certificate_path_.c_str(), kPEM);
    tls->SSL_CTX_use_PrivateKey_file(context, key_path_.c_str(), kPEM);
    void* session = tls->SSL_new(context);
    tls->SSL_set_fd(session, fd);
    timeval limit{kHangCeilingMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (tls->SSL_accept(session) == 1) {
      char chunk[4096];
      std::string received;
      for (;;) {
        size_t head_end = received.find("\r\n\r\n");
        if (head_end != std::string::npos) {
          size_t length_at = received.find("\r\nContent-Length: ");
          size_t length = length_at < head_end ? std::stoul(received.substr(length_at + 18)) : 0;
          if (received.size() >= head_end + 4 + length) break;
        }
        int got = tls->SSL_read(session, chunk, sizeof chunk);
        if (got <= 0) break;
        received.append(chunk, static_cast<size_t>(got));
      }
      request_ = received;
      tls->SSL_write(session, reply_.data(), static_cast<int>(reply_.size()));
      tls->SSL_shutdown(session);
    }
    tls->SSL_free(session);
    tls->SSL_CTX_free(context);
    ::close(fd);
  }
  std::string reply_;
  std::string certificate_path_;
  std::string key_path_;
  std::string request_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace qm::crashreport::testing
