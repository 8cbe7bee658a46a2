#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testing_support {

namespace {

int listenOnLoopback(int backlog, unsigned short& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    throw std::runtime_error("socket");
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("bind/listen");
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool waitReadable(int fd, int milliseconds) {
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, milliseconds) > 0;
}

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 206:
      return "Partial Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Response response) : m_response(std::move(response)) { start(); }

LoopbackHttpServer::LoopbackHttpServer(Silent) : m_silent(true) { start(); }

LoopbackHttpServer LoopbackHttpServer::silent() { return LoopbackHttpServer(Silent{}); }

void LoopbackHttpServer::start() {
  m_listener = listenOnLoopback(16, m_port);
  m_thread = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  m_stop = true;
  m_thread.join();
  for (int fd : m_heldClients) {
    ::close(fd);
  }
  ::close(m_listener);
}

std::vector<std::string> LoopbackHttpServer::requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

void LoopbackHttpServer::onRequest(std::function<void(const std::string&)> hook) {
  std::lock_guard lock(m_mutex);
  m_hook = std::move(hook);
}

void LoopbackHttpServer::run() {
  while (!m_stop) {
    if (!waitReadable(m_listener, 50)) {
      continue;
    }
    const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      continue;
    }
    if (m_silent) {
      m_heldClients.push_back(client);  // closed when the server stops
      continue;
    }
    serve(client);
    ::close(client);
  }
}

void LoopbackHttpServer::serve(int client) {
  // Read the request head; give up after two seconds of silence.
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
    if (m_stop || !waitReadable(client, 2000)) {
      return;
    }
    const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
    if (count <= 0) {
      return;
    }
    head.append(buffer, static_cast<size_t>(count));
  }
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard lock(m_mutex);
    m_requests.push_back(head);
    hook = m_hook;
  }
  if (hook) {
    hook(head);
  }

  const std::string statusLine =
      "HTTP/1.0 " + std::to_string(m_response.status) + " " + reason(m_response.status) + "\r\n";
  std::string rest = "Content-Type: application/json\r\n";
  if (m_response.sendContentLength) {
    rest += "Content-Length: " + std::to_string(m_response.body.size()) + "\r\n";
  }
  rest += "Connection: close\r\n\r\n";
  rest += m_response.body;

  bool sending = sendAll(client, statusLine) && sendAll(client, m_response.headPrefix);
  for (std::size_t i = 0; sending && i < m_response.headRepeats; ++i) {
    sending = sendAll(client, m_response.headRepeat);
  }
  if (sending && sendAll(client, m_response.headSuffix) && sendAll(client, rest)) {
    ::shutdown(client, SHUT_WR);
  }
}

// False once the client stops reading or goes away (a refused answer) or the server stops.
bool LoopbackHttpServer::sendAll(int client, const std::string& bytes) {
  const bool trickle = m_response.trickleInterval.count() > 0;
  size_t sent = 0;
  while (sent < bytes.size()) {
    if (m_stop) {
      return false;
    }
    if (trickle) {
      std::this_thread::sleep_for(m_response.trickleInterval);
    }
    pollfd entry{client, POLLOUT, 0};
    if (::poll(&entry, 1, 2000) <= 0) {
      return false;
    }
    const size_t chunk = trickle ? 1 : bytes.size() - sent;
    const ssize_t count = ::send(client, bytes.data() + sent, chunk, MSG_NOSIGNAL);
    if (count <= 0) {
      return false;
    }
    sent += static_cast<size_t>(count);
  }
  return true;
}

unsigned short closedPort() {
  unsigned short port = 0;
  const int fd = listenOnLoopback(1, port);
  ::close(fd);
  return port;
}

UnansweredConnectPort::UnansweredConnectPort() {
  m_listener = listenOnLoopback(0, m_port);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(m_port);
  // Linux queues backlog + 1 connections; fill the queue and a little more so
  // the kernel drops further handshakes instead of completing them.
  for (int i = 0; i < 3; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    m_fillers.push_back(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

UnansweredConnectPort::~UnansweredConnectPort() {
  for (int fd : m_fillers) {
    ::close(fd);
  }
  ::close(m_listener);
}

}  // namespace testing_support
