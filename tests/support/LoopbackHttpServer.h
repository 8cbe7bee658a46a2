#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// A one-thread HTTP server on 127.0.0.1 for the update tests. It answers every
// request with the configured response, or, when silent, accepts connections
// and never answers. Stopped (and joined) by its destructor; every wait inside
// is bounded so a broken test cannot hang the run.
class LoopbackHttpServer {
 public:
  struct Response {
    Response(int status = 200, std::string body = {}, bool sendContentLength = true)
        : status(status), body(std::move(body)), sendContentLength(sendContentLength) {}

    int status = 200;
    std::string body;
    bool sendContentLength = true;
    // Extra head bytes after the status line, streamed so that a huge head
    // costs the server no memory: prefix, `headRepeat` times `headRepeats`, suffix.
    std::string headPrefix;
    std::string headRepeat;
    std::size_t headRepeats = 0;
    std::string headSuffix;
    // When not zero, the answer goes out one byte at a time, this far apart.
    std::chrono::milliseconds trickleInterval{0};
  };

  explicit LoopbackHttpServer(Response response);
  static LoopbackHttpServer silent();
  ~LoopbackHttpServer();

  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer(LoopbackHttpServer&& other) = delete;

  unsigned short port() const { return m_port; }
  std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(m_port); }

  // The head (request line and headers) of each request received so far.
  std::vector<std::string> requests() const;

  // Called on the server thread with each request head, before answering.
  void onRequest(std::function<void(const std::string&)> hook);

 private:
  struct Silent {};
  explicit LoopbackHttpServer(Silent);
  void start();
  void run();
  void serve(int client);
  bool sendAll(int client, const std::string& bytes);

  Response m_response;
  bool m_silent = false;
  int m_listener = -1;
  unsigned short m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_requests;
  std::vector<int> m_heldClients;
  std::function<void(const std::string&)> m_hook;
};

// A port on 127.0.0.1 where nothing listens: connecting is refused at once.
unsigned short closedPort();

// A listener whose accept queue is full and never drained, so a further
// connection attempt gets no answer and runs into the client's time-out.
class UnansweredConnectPort {
 public:
  UnansweredConnectPort();
  ~UnansweredConnectPort();
  UnansweredConnectPort(const UnansweredConnectPort&) = delete;
  UnansweredConnectPort& operator=(const UnansweredConnectPort&) = delete;

  unsigned short port() const { return m_port; }
  std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(m_port); }

 private:
  int m_listener = -1;
  unsigned short m_port = 0;
  std::vector<int> m_fillers;
};

}  // namespace testing_support
