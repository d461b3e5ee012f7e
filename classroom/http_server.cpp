/*
 * Serves HTTP and HTTPS on an Asio event loop. HttpServer accepts a socket, checks it against the
 * connection limits and hands it to a Session, which goes from header to body to answer and back
 * while the connection is kept alive. When the Api takes a request as a live stream, socket and
 * admission move on into a StreamSession, which Tick feeds from then on. Sessions live through the
 * shared pointers in their pending handlers. They share ConnectionCounts without a lock, so the
 * handlers must run one at a time.
 */
#include "classroom/http_server.h"

#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <optional>
#include <type_traits>

namespace classroom {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// An IPv4 client on a dual-stack socket shows up as an IPv4-mapped IPv6 address; unmapping it
// gives the plain IPv4 form, so it counts under the same key whichever way the server listens.
// Peers whose address can't be read any more share the key "?".
std::string PeerOf(const tcp::socket& socket) {
  boost::system::error_code ec;
  const auto endpoint = socket.remote_endpoint(ec);
  if (ec) return "?";
  auto address = endpoint.address();
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
  }
  return address.to_string();
}

void AddSafetyHeaders(http::response<http::string_body>& response) {
  response.set("X-Content-Type-Options", "nosniff");
  response.set("Referrer-Policy", "no-referrer");
  response.set("X-Frame-Options", "DENY");
  response.set(http::field::cache_control, "no-store");
}

// Counts the connection while it lives.
class Admission {
 public:
  Admission(std::shared_ptr<ConnectionCounts> counts, std::string peer)
      : counts_(std::move(counts)), peer_(std::move(peer)) {
    ++counts_->open;
    ++counts_->perAddress[peer_];
  }
  ~Admission() {
    --counts_->open;
    // Erasing at zero keeps the map to the addresses that are connected now, instead of one entry
    // for each address seen since the start.
    if (--counts_->perAddress[peer_] <= 0) counts_->perAddress.erase(peer_);
  }
  // A copy would count down twice for one count up, so ownership moves by unique_ptr instead.
  Admission(const Admission&) = delete;
  Admission& operator=(const Admission&) = delete;
  const std::string& Peer() const { return peer_; }

 private:
  std::shared_ptr<ConnectionCounts> counts_;
  std::string peer_;
};

}  // namespace

// The class's live stream as the server's tick sees it.
class LiveStream {
 public:
  virtual ~LiveStream() = default;
  virtual void Send(std::string event) = 0;
  virtual bool Closed() const = 0;
};

namespace {

// The TCP connection under a stream, TLS or not.
template <typename Stream>
beast::tcp_stream& Connection(Stream& stream) {
  return beast::get_lowest_layer(stream);
}

// Errors are ignored because the peer may be gone already. Closing the socket ends its pending
// operations with an error, and their handlers then let go of the session.
template <typename Stream>
void CloseConnection(Stream& stream) {
  beast::error_code ec;
  Connection(stream).socket().shutdown(tcp::socket::shutdown_both, ec);
  Connection(stream).socket().close(ec);
}

// The class's live stream: Server-Sent Events until the teacher's page goes.
template <typename Stream>
class StreamSession final : public LiveStream,
                            public std::enable_shared_from_this<StreamSession<Stream>> {
 public:
  StreamSession(Stream stream, std::unique_ptr<Admission> admission)
      : stream_(std::move(stream)), admission_(std::move(admission)) {}

  // Needs an object already owned by a shared_ptr, since the handlers take shared_from_this.
  void Start(const std::string& firstEvent) {
    Connection(stream_).expires_never();
    // The page reading the stream sends nothing more; a read that ends is the page gone.
    stream_.async_read_some(
        asio::buffer(ignored_),
        [self = this->shared_from_this()](beast::error_code, std::size_t) { self->Close(); });
    // The header is written by hand and names no length, so the body ends only when the connection
    // does. The first event goes out in the same write, which gives a new page the class at once
    // without waiting for a tick.
    Send(
        "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
        "X-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n" +
        firstEvent);
  }

  // A stream whose page takes nothing for a long time is closed; one still writing skips the
  // event, since the next one carries the whole class again.
  void Send(std::string event) override {
    if (closed_) return;
    const auto now = std::chrono::steady_clock::now();
    if (writing_) {
      // The age of a write is looked at only when another event comes. With the default keep-alive
      // of 5 s, a write stuck since second 0 is closed at the first event after second 30, so
      // around second 35 at the latest.
      if (now - writeStarted_ > std::chrono::seconds(30)) Close();
      return;
    }
    writing_ = true;
    writeStarted_ = now;
    // The write only refers to these bytes, so they sit in a member and must not change until it
    // ends; writing_ keeps a later event from replacing them.
    pending_ = std::move(event);
    asio::async_write(stream_, asio::buffer(pending_),
                      [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                        self->writing_ = false;
                        if (ec) self->Close();
                      });
  }

  bool Closed() const override { return closed_; }

 private:
  // Reached from the read, the write and Send. Closing makes the other pending handler fail and
  // call this again, which the flag turns into nothing.
  void Close() {
    if (closed_) return;
    closed_ = true;
    CloseConnection(stream_);
  }

  Stream stream_;
  // Held for its destructor alone: the connection counts against the limits until the stream
  // object is gone.
  std::unique_ptr<Admission> admission_;
  std::array<char, 64> ignored_{};
  std::string pending_;
  bool writing_ = false;
  bool closed_ = false;
  std::chrono::steady_clock::time_point writeStarted_{};
};

template <typename Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
 public:
  Session(Stream stream, std::unique_ptr<Admission> admission, Api& api,
          std::shared_ptr<ConnectionCounts> counts, const ServerLimits& limits)
      : stream_(std::move(stream)),
        admission_(std::move(admission)),
        api_(api),
        counts_(std::move(counts)),
        limits_(limits) {}

  // Plain TCP starts with the request at once; TLS first has to finish its handshake, under a time
  // limit of its own, so that a client that connects and stays silent is dropped too.
  void Run() {
    if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
      ReadHeader();
    } else {
      Connection(stream_).expires_after(limits_.requestTime);
      stream_.async_handshake(asio::ssl::stream_base::server,
                              [self = this->shared_from_this()](beast::error_code ec) {
                                if (ec) return self->Close();
                                self->ReadHeader();
                              });
    }
  }

 private:
  void ReadHeader() {
    // A parser serves a single message, so each request on a kept connection gets a new one.
    // buffer_ stays, because it may already hold the first bytes of the next request.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits_.headerBytes));
    parser_->body_limit(limits_.bodyBytes);
    // Set once for header and body together, as ReadBody doesn't renew it: with 10 s, a header
    // that takes 7 s leaves 3 s for the body. The wait for the next request on a kept connection
    // counts as well.
    Connection(stream_).expires_after(limits_.requestTime);
    http::async_read_header(
        stream_, buffer_, *parser_,
        beast::bind_front_handler(&Session::OnHeader, this->shared_from_this()));
  }

  void OnHeader(beast::error_code ec, std::size_t) {
    if (ec == http::error::body_limit) return Refuse(413);
    if (ec) return Close();
    const auto& header = parser_->get();
    const auto length = parser_->content_length();
    // Checked before the 100 Continue below, so a client that waits for it learns of the 413
    // without sending its body.
    if (length && *length > limits_.bodyBytes) return Refuse(413);
    if (beast::iequals(header[http::field::expect], "100-continue")) {
      // Kept in a member because the write refers to it after this function has returned.
      continue_ = "HTTP/1.1 100 Continue\r\n\r\n";
      asio::async_write(stream_, asio::buffer(continue_),
                        [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                          if (error) return self->Close();
                          self->ReadBody();
                        });
      return;
    }
    ReadBody();
  }

  // Goes on with the parser that already holds the header, so OnRead sees the whole message.
  void ReadBody() {
    http::async_read(stream_, buffer_, *parser_,
                     beast::bind_front_handler(&Session::OnRead, this->shared_from_this()));
  }

  void OnRead(beast::error_code ec, std::size_t) {
    if (ec == http::error::body_limit) return Refuse(413);
    if (ec) return Close();
    const auto& message = parser_->get();
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    request.authorization = std::string(message[http::field::authorization]);
    request.body = message.body();
    request.peer = admission_->Peer();
    keepAlive_ = message.keep_alive();
    version_ = message.version();
    head_ = message.method() == http::verb::head;
    // The request is in, and working out the answer may take longer than requestTime; Write sets a
    // new limit once there is something to send.
    Connection(stream_).expires_never();
    // Holding the session here keeps it and its socket alive until the answer is given, even when
    // that happens after this function has returned.
    auto respond = [self = this->shared_from_this()](HttpResponse response) {
      self->Write(std::move(response));
    };
    const StreamRequest asked = api_.OpensStream(request, respond);
    // Nothing more happens here after a refusal, so its answer has to come through respond.
    if (asked == StreamRequest::kRefused) return;
    if (asked == StreamRequest::kStream) {
      // From here on this session has neither stream nor admission and must not touch them; it
      // ends with its last handler. Moving the admission keeps the connection counted without a
      // gap.
      auto stream =
          std::make_shared<StreamSession<Stream>>(std::move(stream_), std::move(admission_));
      // The list holds weak pointers, so it doesn't keep a stream alive; the stream's own handlers
      // do.
      counts_->streams.push_back(stream);
      stream->Start(api_.StreamEvent());
      return;
    }
    api_.Handle(request, respond);
  }

  // The rest of the refused request may still be on its way and would be read as the next request,
  // so the connection ends after the answer. version_ is set here because OnRead, which normally
  // takes it from the request, may not have come that far; 11 means HTTP/1.1.
  void Refuse(int status) {
    keepAlive_ = false;
    version_ = 11;
    HttpResponse response{status,
                          "application/json; charset=utf-8",
                          status == 413 ? "{\"error\":\"Die Anfrage ist zu groß\"}" : "{}",
                          {}};
    Write(std::move(response));
  }

  void Write(HttpResponse answer) {
    // The answer stays in a member until OnWrite, since the write refers to it.
    response_.emplace(static_cast<http::status>(answer.status), version_);
    response_->set(http::field::server, "kalvanor-classroom");
    if (!answer.type.empty()) response_->set(http::field::content_type, answer.type);
    AddSafetyHeaders(*response_);
    // Set after the defaults above, so a header from the Api replaces one of the same name, such
    // as Cache-Control.
    for (const auto& [name, value] : answer.headers) response_->set(name, value);
    response_->body() = std::move(answer.body);
    response_->keep_alive(keepAlive_);
    response_->prepare_payload();
    // Cleared only after prepare_payload: a HEAD answer for a page of 1200 bytes still says
    // Content-Length: 1200 but carries no body.
    if (head_) response_->body().clear();
    Connection(stream_).expires_after(limits_.requestTime);
    http::async_write(stream_, *response_,
                      beast::bind_front_handler(&Session::OnWrite, this->shared_from_this()));
  }

  void OnWrite(beast::error_code ec, std::size_t) {
    if (ec || !keepAlive_) return Close();
    ReadHeader();
  }

  void Close() { CloseConnection(stream_); }

  Stream stream_;
  std::unique_ptr<Admission> admission_;
  // Only a reference, so the Api must outlive each session, also those still open while the loop
  // winds down.
  Api& api_;
  std::shared_ptr<ConnectionCounts> counts_;
  ServerLimits limits_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<http::response<http::string_body>> response_;
  std::string continue_;
  bool keepAlive_ = false;
  bool head_ = false;
  unsigned version_ = 11;
};

}  // namespace

HttpServer::HttpServer(asio::io_context& io, Api& api, ClassRoom& room, ServerLimits limits)
    : io_(io),
      api_(api),
      room_(room),
      limits_(limits),
      acceptor_(io),
      retry_(io),
      tick_(io),
      counts_(std::make_shared<ConnectionCounts>()) {}

// Each step runs only while ec is clear, so the message names the first failure. Without an
// address it opens an IPv6 socket that takes IPv4 too, and falls back to IPv4 alone where IPv6
// can't be opened. An address that doesn't parse is refused before a socket is opened.
bool HttpServer::Listen(const std::string& address, std::uint16_t port, std::string& error) {
  boost::system::error_code ec;
  tcp::endpoint endpoint;
  bool dualStack = false;
  if (address.empty()) {
    endpoint = tcp::endpoint(tcp::v6(), port);
    dualStack = true;
  } else {
    const auto parsed = asio::ip::make_address(address, ec);
    if (ec) {
      error = "--bind braucht eine IP-Adresse dieses Rechners, nicht " + address;
      return false;
    }
    endpoint = tcp::endpoint(parsed, port);
  }
  acceptor_.open(endpoint.protocol(), ec);
  if (ec && dualStack) {
    endpoint = tcp::endpoint(tcp::v4(), port);
    dualStack = false;
    acceptor_.open(endpoint.protocol(), ec);
  }
  // Has to come before bind; afterwards the choice between IPv6 alone and both can't be changed.
  if (!ec && dualStack) acceptor_.set_option(asio::ip::v6_only(false), ec);
  if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "Der Server kann nicht auf Port " + std::to_string(port) + " hören: " + ec.message();
    return false;
  }
  return true;
}

// tls_ is set only when certificate and key have both loaded, so a failure leaves the server as it
// was. Accept looks at tls_ for each connection, so call this before Start, or the first ones are
// served without TLS.
bool HttpServer::UseTls(const std::string& cert, const std::string& key, std::string& error) {
  auto context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
  boost::system::error_code ec;
  context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                           asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                           asio::ssl::context::no_tlsv1_1,
                       ec);
  if (!ec) context->use_certificate_chain_file(cert, ec);
  if (ec) {
    error = "Das Zertifikat lässt sich nicht lesen: " + cert + " (" + ec.message() + ")";
    return false;
  }
  context->use_private_key_file(key, asio::ssl::context::pem, ec);
  if (ec) {
    error = "Der Schlüssel lässt sich nicht lesen: " + key + " (" + ec.message() + ")";
    return false;
  }
  tls_ = std::move(context);
  return true;
}

// Asks the socket rather than the options, so after listening on port 0 it gives the port the
// system chose. Before a successful Listen it gives 0.
std::uint16_t HttpServer::Port() const {
  boost::system::error_code ec;
  return acceptor_.local_endpoint(ec).port();
}

// Call after Listen. Accepting and the timer only make progress while the io_context runs.
void HttpServer::Start() {
  Accept();
  Tick();
}

void HttpServer::Accept() {
  acceptor_.async_accept(io_, [this](beast::error_code ec, tcp::socket socket) {
    // Comes when the acceptor is closed, possibly because the server is being destroyed, so it
    // returns before it uses a member.
    if (ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors, say: try again shortly instead of spinning.
      retry_.expires_after(std::chrono::milliseconds(100));
      retry_.async_wait([this](beast::error_code waited) {
        if (!waited) Accept();
      });
      return;
    }
    const std::string peer = PeerOf(socket);
    const auto found = counts_->perAddress.find(peer);
    const int ofPeer = found == counts_->perAddress.end() ? 0 : found->second;
    // Beyond a limit the socket is closed without an HTTP answer. With the default of 128 per
    // address, the 129th connection from one address is dropped while the others go on. Pupils
    // behind one shared address count together.
    if (counts_->open >= limits_.connections || ofPeer >= limits_.connectionsPerAddress) {
      beast::error_code ignored;
      socket.close(ignored);
    } else {
      // Counted before the session runs, so connections still in their TLS handshake use up the
      // limits too.
      auto admission = std::make_unique<Admission>(counts_, peer);
      if (tls_) {
        std::make_shared<Session<TlsStream>>(TlsStream(std::move(socket), *tls_),
                                             std::move(admission), api_, counts_, limits_)
            ->Run();
      } else {
        std::make_shared<Session<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)),
                                                     std::move(admission), api_, counts_, limits_)
            ->Run();
      }
    }
    Accept();
  });
}

// The live streams get the class view when it changed, and now and then anyway (the states
// "offline" change with time alone).
void HttpServer::Tick() {
  // Streams that are closed or gone leave the list before the check for an empty one, so no event
  // is built when nobody is watching.
  auto& streams = counts_->streams;
  std::erase_if(streams, [](const std::weak_ptr<LiveStream>& stream) {
    const auto live = stream.lock();
    return !live || live->Closed();
  });
  const auto now = std::chrono::steady_clock::now();
  if (!streams.empty() &&
      (room_.Changes() != sentChanges_ || now - sentAt_ >= limits_.streamKeepAlive)) {
    // Built once and copied to each stream, so the cost of the class view doesn't grow with the
    // number of teacher's pages.
    const std::string event = api_.StreamEvent();
    for (const auto& stream : streams) {
      if (const auto live = stream.lock()) live->Send(event);
    }
    // Noted even if a stream still writing skipped the event; it catches up with the next change
    // or keep-alive.
    sentChanges_ = room_.Changes();
    sentAt_ = now;
  }
  // Set again only after the work, so ticks don't overlap, and changes within one interval go out
  // as a single event.
  tick_.expires_after(limits_.streamInterval);
  tick_.async_wait([this](beast::error_code ec) {
    if (!ec) Tick();
  });
}

}  // namespace classroom
