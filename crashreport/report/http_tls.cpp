// TLS sessions over the system's TLS library, loaded by name (see http_tls.h).
#include "crashreport/report/http_tls.h"

#include <arpa/inet.h>
#include <dlfcn.h>

#include <cerrno>
#include <climits>
#include <mutex>

#include "crashreport/report/http_errors.h"
#include "crashreport/report/net_posix.h"

namespace qm::crashreport {

namespace {

// The entry points of the TLS library the library calls, with their C
// signatures; every pointer type is opaque here.
struct TTLSFunctions {
  // Each member's signature has to agree with the C function of the same name: Bind casts an
  // untyped address, so the compiler cannot notice a difference.
  const void* (*TLS_client_method)();
  void* (*SSL_CTX_new)(const void* method);
  void (*SSL_CTX_free)(void* context);
  int (*SSL_CTX_set_default_verify_paths)(void* context);
  int (*SSL_CTX_load_verify_locations)(void* context, const char* file, const char* path);
  void (*SSL_CTX_set_verify)(void* context, int mode, void* callback);
  uint64_t (*SSL_CTX_set_options)(void* context, uint64_t options);
  void* (*SSL_new)(void* context);
  void (*SSL_free)(void* session);
  int (*SSL_set_fd)(void* session, int fd);
  long (*SSL_ctrl)(void* session, int command, long number, void* argument);
  int (*SSL_set1_host)(void* session, const char* host);
  void* (*SSL_get0_param)(void* session);
  int (*X509_VERIFY_PARAM_set1_ip_asc)(void* parameters, const char* address);
  int (*SSL_connect)(void* session);
  int (*SSL_read)(void* session, void* buffer, int count);
  int (*SSL_write)(void* session, const void* data, int count);
  int (*SSL_pending)(const void* session);
  int (*SSL_get_error)(const void* session, int result);
  long (*SSL_get_verify_result)(const void* session);
  int (*SSL_shutdown)(void* session);
};

// These repeat numbers from OpenSSL's own headers, which are not included here, so they have to
// agree with the library that is loaded.
constexpr int kVerifyPeer = 1;
constexpr int kSetHostNameCommand = 55;
constexpr long kHostNameType = 0;
constexpr uint64_t kIgnoreUnexpectedEOF = 1u << 7;
constexpr int kErrorZeroReturn = 6;
constexpr long kVerifyNotYetValid = 9;
constexpr long kVerifyExpired = 10;
constexpr long kVerifyHostMismatch = 62;
constexpr long kVerifyIPMismatch = 64;

// The pointer type is deduced from the member passed in, so each call casts to the signature
// declared in TTLSFunctions.
template <typename TFunction>
bool Bind(void* library, const char* name, TFunction& function) {
  function = reinterpret_cast<TFunction>(::dlsym(library, name));
  return function != nullptr;
}

// The loaded library's functions, or null when it or one of them is
// missing. Loaded once; the library stays loaded for the process's life.
const TTLSFunctions* Functions() {
  static TTLSFunctions functions;
  static bool loaded = false;
  static std::once_flag once;
  // Threads that arrive during the first load wait for it to finish. A failed load is not tried
  // again, so the answer stays the same for the life of the process.
  std::call_once(once, [] {
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call, and RTLD_LOCAL keeps
    // the library's symbols from being used to resolve those of others.
    void* library = ::dlopen(kTLSLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    TTLSFunctions& f = functions;
    // The chain stops at the first missing function, and loaded becomes true only when all
    // pointers are set. Callers therefore test the returned table for null and not its members.
    loaded = Bind(library, "TLS_client_method", f.TLS_client_method) && Bind(library, "SSL_CTX_new", f.SSL_CTX_new) &&
             Bind(library, "SSL_CTX_free", f.SSL_CTX_free) &&
             Bind(library, "SSL_CTX_set_default_verify_paths", f.SSL_CTX_set_default_verify_paths) &&
             Bind(library, "SSL_CTX_load_verify_locations", f.SSL_CTX_load_verify_locations) &&
             Bind(library, "SSL_CTX_set_verify", f.SSL_CTX_set_verify) &&
             Bind(library, "SSL_CTX_set_options", f.SSL_CTX_set_options) && Bind(library, "SSL_new", f.SSL_new) &&
             Bind(library, "SSL_free", f.SSL_free) && Bind(library, "SSL_set_fd", f.SSL_set_fd) &&
             Bind(library, "SSL_ctrl", f.SSL_ctrl) && Bind(library, "SSL_set1_host", f.SSL_set1_host) &&
             Bind(library, "SSL_get0_param", f.SSL_get0_param) &&
             Bind(library, "X509_VERIFY_PARAM_set1_ip_asc", f.X509_VERIFY_PARAM_set1_ip_asc) &&
             Bind(library, "SSL_connect", f.SSL_connect) && Bind(library, "SSL_read", f.SSL_read) &&
             Bind(library, "SSL_write", f.SSL_write) && Bind(library, "SSL_pending", f.SSL_pending) &&
             Bind(library, "SSL_get_error", f.SSL_get_error) &&
             Bind(library, "SSL_get_verify_result", f.SSL_get_verify_result) &&
             Bind(library, "SSL_shutdown", f.SSL_shutdown);
  });
  return loaded ? &functions : nullptr;
}

bool IsIPAddress(const std::string& host) {
  in_addr v4{};
  in6_addr v6{};
  return ::inet_pton(AF_INET, host.c_str(), &v4) == 1 || ::inet_pton(AF_INET6, host.c_str(), &v6) == 1;
}

// A verify result of 0 means that the certificate check raised no complaint, so the handshake
// failed for some other reason. Failures without a case of their own, such as an unknown issuer,
// are reported as an authority problem.
int32_t HandshakeError(long verify_result) {
  switch (verify_result) {
    case 0:
      return kNetErrorSecureChannel;
    case kVerifyNotYetValid:
    case kVerifyExpired:
      return kNetErrorCertificateDate;
    case kVerifyHostMismatch:
    case kVerifyIPMismatch:
      return kNetErrorCertificateName;
    default:
      return kNetErrorCertificateAuthority;
  }
}

// The library takes an int, and a larger size_t could turn negative in the cast. Callers have to
// go by the returned count, not by the one they asked for.
int Clamped(size_t count) { return count > INT_MAX ? INT_MAX : static_cast<int>(count); }

}  // namespace

bool TLSLibraryAvailable() { return Functions() != nullptr; }

TTLSChannel::~TTLSChannel() { Stop(); }

int32_t TTLSChannel::Start(int Socket, const std::string& HostName, const std::string& CAFile) {
  const TTLSFunctions* f = Functions();
  // FSession is set only after this test, so an existing session implies a loaded table; Write,
  // Read and HasBuffered rely on that.
  if (f == nullptr) return kNetErrorLibraryMissing;
  // Frees what an earlier Start left, so that starting again does not leak the old session and
  // context.
  Stop();
  FContext = f->SSL_CTX_new(f->TLS_client_method());
  if (FContext == nullptr) return kNetErrorSecureChannel;
  // OpenSSL 3 reports a connection closed without a TLS goodbye as an error; with this option it
  // is an ordinary end of the stream, which Read returns as 0.
  f->SSL_CTX_set_options(FContext, kIgnoreUnexpectedEOF);
  // Makes the handshake itself fail on a bad certificate; the null callback leaves the library's
  // verdict as it is.
  f->SSL_CTX_set_verify(FContext, kVerifyPeer, nullptr);
  bool trusted = CAFile.empty() ? f->SSL_CTX_set_default_verify_paths(FContext) == 1
                                : f->SSL_CTX_load_verify_locations(FContext, CAFile.c_str(), nullptr) == 1;
  // The context is not freed here; it stays in FContext for Stop or the destructor.
  if (!trusted) return kNetErrorCertificateAuthority;
  FSession = f->SSL_new(FContext);
  if (FSession == nullptr || f->SSL_set_fd(FSession, Socket) != 1) return kNetErrorSecureChannel;
  bool named;
  // An address is matched against the certificate's address entries. No host name is sent for it,
  // because the TLS server name extension carries DNS names only.
  if (IsIPAddress(HostName)) {
    named = f->X509_VERIFY_PARAM_set1_ip_asc(f->SSL_get0_param(FSession), HostName.c_str()) == 1;
  } else {
    // Tells the server which host is wanted, so that one serving several names can choose the
    // matching certificate. The certificate's name is checked through the separate call below.
    f->SSL_ctrl(FSession, kSetHostNameCommand, kHostNameType, const_cast<char*>(HostName.c_str()));
    named = f->SSL_set1_host(FSession, HostName.c_str()) == 1;
  }
  if (!named) return kNetErrorCertificateName;
  if (f->SSL_connect(FSession) != 1) {
    // The verify result belongs to the session and has to be read before the session is freed.
    // Clearing FSession afterwards makes Active false and keeps Stop from sending a goodbye on a
    // failed handshake.
    int32_t error = HandshakeError(f->SSL_get_verify_result(FSession));
    f->SSL_free(FSession);
    FSession = nullptr;
    return error;
  }
  return 0;
}

long TTLSChannel::Write(const char* Data, size_t Count, int32_t& Error) {
  const TTLSFunctions* f = Functions();
  int written = f->SSL_write(FSession, Data, Clamped(Count));
  if (written > 0) return written;
  Error = errno == EAGAIN || errno == EWOULDBLOCK ? kNetErrorTimeout : kNetErrorConnectionAborted;
  return -1;
}

long TTLSChannel::Read(char* Buffer, size_t Count, int32_t& Error) {
  const TTLSFunctions* f = Functions();
  // errno is examined after the call, and a value left by some earlier failure would make a plain
  // end of stream look like an error.
  errno = 0;
  int got = f->SSL_read(FSession, Buffer, Clamped(Count));
  if (got > 0) return got;
  int kind = f->SSL_get_error(FSession, got);
  // Both the peer's TLS goodbye and a zero result with no system error count as the end of the
  // stream.
  if (kind == kErrorZeroReturn || (got == 0 && errno == 0)) return 0;
  Error = netos::IsWouldBlock(errno) ? kNetErrorTimeout : kNetErrorConnectionReset;
  return -1;
}

// TLS decrypts whole records, so part of one may be left in the library after a short read. A wait
// on the socket could then block although data is at hand.
bool TTLSChannel::HasBuffered() const {
  return FSession != nullptr && Functions()->SSL_pending(FSession) > 0;
}

void TTLSChannel::Stop() {
  const TTLSFunctions* f = Functions();
  if (f == nullptr) return;
  if (FSession != nullptr) {
    // Called once, this sends the goodbye without waiting for the peer's answer. The socket stays
    // open, since SSL_set_fd does not take ownership of it.
    f->SSL_shutdown(FSession);
    f->SSL_free(FSession);
    FSession = nullptr;
  }
  if (FContext != nullptr) {
    f->SSL_CTX_free(FContext);
    // Cleared pointers make a second Stop, or the destructor after Stop, do nothing.
    FContext = nullptr;
  }
}

}  // namespace qm::crashreport
