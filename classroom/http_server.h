// The HTTP server on one Asio event loop: every connection is a few handlers waiting on its
// socket, so that hundreds of idle pupils cost no thread each. Requests are bounded in size and
// time, connections in number, overall and per address.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classroom/api.h"

namespace classroom {

struct ServerLimits {
  int connections = 1000;
  int connectionsPerAddress = 128;
  // A request's header and body must arrive within this time, and an idle connection is closed
  // after it: a client that sends a byte a second holds nothing for long.
  std::chrono::milliseconds requestTime{10000};
  std::size_t headerBytes = 8192;
  std::size_t bodyBytes = 16384;
  // The live stream's events: at most this often, and at least every keepAlive.
  std::chrono::milliseconds streamInterval{250};
  std::chrono::milliseconds streamKeepAlive{5000};
};

class LiveStream;

// The connections that are open, overall and per address; shared with the connections, which
// may outlive the server's object while the loop winds down.
struct ConnectionCounts {
  int open = 0;
  std::map<std::string, int> perAddress;
  std::vector<std::weak_ptr<LiveStream>> streams;
};

class HttpServer {
 public:
  HttpServer(boost::asio::io_context& io, Api& api, ClassRoom& room, ServerLimits limits);

  // Listens on the address ("" for every address of the machine); false with a German message.
  bool Listen(const std::string& address, std::uint16_t port, std::string& error);
  // HTTPS with the PEM files; false with a German message when they cannot be used.
  bool UseTls(const std::string& cert, const std::string& key, std::string& error);
  std::uint16_t Port() const;
  void Start();

 private:
  void Accept();
  void Tick();

  boost::asio::io_context& io_;
  Api& api_;
  ClassRoom& room_;
  ServerLimits limits_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::unique_ptr<boost::asio::ssl::context> tls_;
  boost::asio::steady_timer retry_;
  boost::asio::steady_timer tick_;
  std::shared_ptr<ConnectionCounts> counts_;
  std::uint64_t sentChanges_ = ~std::uint64_t{0};
  std::chrono::steady_clock::time_point sentAt_{};
};

}  // namespace classroom
