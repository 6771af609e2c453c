// HTTP requests for the online game services, off the frame: a request is handed over at once and
// its answer comes back on the main thread, when the owner calls Deliver (once a frame). The
// desktop sends on a worker thread of its own with libcurl (HttpTransportCurl.cpp), the browser
// through the page's fetch (HttpTransportFetch.cpp); tests may put any other in their place.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace wf {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::string body;
  std::string contentType;  // sent with a body; empty: none
  std::string bearer;       // the Authorization header's token; empty: none
};

struct HttpResponse {
  long status = 0;         // 0: no answer came (offline, refused, timed out, too long)
  std::string body;        // at most kMaxBodyBytes
  std::string error;       // why no answer came, for the log
  std::string retryAfter;  // the Retry-After header of a 429, as sent

  bool Answered() const { return status != 0; }
};

class HttpTransport {
 public:
  using Done = std::function<void(const HttpResponse&)>;

  // Seconds a request may take from its start to its last byte, and to connect.
  static constexpr long kTimeoutMs = 10000;
  static constexpr long kConnectTimeoutMs = 3000;
  // A longer answer is cut off and counts as none: nothing the services ask for comes near it.
  static constexpr std::size_t kMaxBodyBytes = 1 << 20;

  virtual ~HttpTransport() = default;

  // Hands a request over without waiting; its answer goes to i_done in a later Deliver.
  virtual void Send(HttpRequest i_request, Done i_done) = 0;
  // Calls the callbacks of the answers that came since the last call, in the order they came.
  virtual void Deliver() = 0;
  // Requests sent and not yet delivered.
  virtual std::size_t Pending() const = 0;
  // Waits for every request sent so far to be answered (each is bounded by its timeout) and
  // delivers them: for scripted runs and tests, which read the outcome right after. A transport
  // that cannot wait (the browser's) only delivers what came.
  virtual void Settle() = 0;

  // The platform's own: libcurl on a worker thread, or the page's fetch.
  static std::unique_ptr<HttpTransport> MakeDefault();
};

}  // namespace wf
