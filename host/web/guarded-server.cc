// Serving one request per connection through httplib's request processing, over a stream that
// reads the head itself (bounded in size) and keeps every read within the request's deadline.
#include "host/web/guarded-server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace vq::host::web {
namespace {

using Clock = std::chrono::steady_clock;

// How long one write may wait for the client to take data.
constexpr int kWriteWaitMs = 5000;

// Waits until sock is ready for events or the time is up; false when it is not ready.
bool WaitFor(socket_t sock, short events, int timeoutMs) {
  pollfd entry{sock, events, 0};
  for (;;) {
    const int ready = poll(&entry, 1, std::max(timeoutMs, 0));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

void Address(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int got = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                       : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  char text[INET6_ADDRSTRLEN] = {};
  if (got == 0 && address.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    port = ntohs(v4->sin_port);
  } else if (got == 0 && address.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    port = ntohs(v6->sin6_port);
  }
  ip = text;
}

// One connection's request: its head read ahead, then the body, all before the deadline and the
// body no longer than the limit.
class GuardedStream : public httplib::Stream {
 public:
  GuardedStream(socket_t sock, Clock::time_point deadline, std::size_t bodyBytes)
      : sock_(sock), deadline_(deadline), bodyLeft_(bodyBytes) {}

  enum class Head { kRead, kTooLarge, kLate, kClosed };

  // Reads until the blank line that ends the head, at most limit bytes of it.
  Head ReadHead(std::size_t limit) {
    char chunk[4096];
    for (;;) {
      const std::size_t searchFrom = head_.size() < 3 ? 0 : head_.size() - 3;
      if (!WaitFor(sock_, POLLIN, MsLeft())) return Head::kLate;
      const ssize_t got = recv(sock_, chunk, sizeof chunk, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return Head::kClosed;
      head_.append(chunk, static_cast<std::size_t>(got));
      const std::size_t end = head_.find("\r\n\r\n", searchFrom);
      if (end != std::string::npos && end + 4 <= limit) {
        // Bytes after the head are the body's first.
        bodyAhead_ = head_.size() - (end + 4);
        return Head::kRead;
      }
      if (head_.size() >= limit) return Head::kTooLarge;
    }
  }

  bool HeadStarted() const { return !head_.empty(); }

  bool is_readable() const override {
    return consumed_ < head_.size() || WaitFor(sock_, POLLIN, MsLeft());
  }
  bool is_writable() const override { return WaitFor(sock_, POLLOUT, kWriteWaitMs); }

  ssize_t read(char* ptr, size_t size) override {
    if (consumed_ < head_.size()) {
      const std::size_t n = std::min(size, head_.size() - consumed_);
      std::memcpy(ptr, head_.data() + consumed_, n);
      consumed_ += n;
      return static_cast<ssize_t>(n);
    }
    // The head's share of the buffer counted against the body only past the blank line.
    if (bodyAhead_ > 0) {
      bodyLeft_ = bodyLeft_ > bodyAhead_ ? bodyLeft_ - bodyAhead_ : 0;
      bodyAhead_ = 0;
    }
    if (bodyLeft_ == 0) return -1;  // a body past the limit is not read on
    if (!WaitFor(sock_, POLLIN, MsLeft())) return -1;
    const ssize_t got = recv(sock_, ptr, std::min(size, bodyLeft_), 0);
    if (got > 0) bodyLeft_ -= static_cast<std::size_t>(got);
    return got;
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    return send(sock_, ptr, size, MSG_NOSIGNAL);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    Address(sock_, true, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    Address(sock_, false, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  int MsLeft() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
  }

  socket_t sock_;
  Clock::time_point deadline_;
  std::string head_;
  std::size_t consumed_ = 0;
  std::size_t bodyAhead_ = 0;  // bytes of head_ past the blank line
  std::size_t bodyLeft_;
};

void Refuse(socket_t sock, std::string_view statusLine) {
  const std::string answer =
      "HTTP/1.1 " + std::string(statusLine) + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
  send(sock, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

GuardedServer::GuardedServer(const ServerLimits& limits) : limits_(limits) {
  set_payload_max_length(limits.bodyBytes);
  // Enough workers for every connection served at once and a few more, so that one past the
  // limit is taken at once (and makes room) rather than queued behind slow ones.
  new_task_queue = [count = limits.connections + 4] { return new httplib::ThreadPool(count); };
}

std::list<GuardedServer::Connection>::iterator GuardedServer::Admit(socket_t sock) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (open_.size() >= limits_.connections) {
    const auto oldest =
        std::find_if(open_.begin(), open_.end(), [](const Connection& c) { return c.inHead; });
    // Its worker wakes up to a closed connection and leaves; the socket stays its to close.
    if (oldest != open_.end()) {
      shutdown(oldest->socket, SHUT_RDWR);
      oldest->inHead = false;
    }
  }
  open_.push_back({sock});
  return std::prev(open_.end());
}

void GuardedServer::HeadDone(std::list<Connection>::iterator connection) {
  const std::lock_guard<std::mutex> lock(mutex_);
  connection->inHead = false;
}

void GuardedServer::Leave(std::list<Connection>::iterator connection) {
  const std::lock_guard<std::mutex> lock(mutex_);
  open_.erase(connection);
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  const auto deadline = Clock::now() + limits_.deadline;
  const auto connection = Admit(sock);
  GuardedStream stream(sock, deadline, limits_.bodyBytes);
  bool served = false;
  switch (stream.ReadHead(limits_.headBytes)) {
    case GuardedStream::Head::kRead: {
      HeadDone(connection);
      bool closed = false;
      served = process_request(stream, true, closed, nullptr);
      break;
    }
    case GuardedStream::Head::kTooLarge:
      Refuse(sock, "431 Request Header Fields Too Large");
      break;
    case GuardedStream::Head::kLate:
      // A connection that sent nothing (a browser's spare one) is closed without an answer,
      // which a browser takes as a connection to open again, not as a failed request.
      if (stream.HeadStarted()) Refuse(sock, "408 Request Timeout");
      break;
    case GuardedStream::Head::kClosed:
      break;
  }
  Leave(connection);  // before the socket's number can be another connection's
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return served;
}

}  // namespace vq::host::web
