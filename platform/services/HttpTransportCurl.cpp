// The desktop's transport: one worker thread sends the requests one after another with libcurl,
// so a slow or silent server never holds a frame up.
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/HttpTransport.h"

namespace wf {
namespace {

struct Received {
  std::string body;
  std::string retryAfter;
  bool tooLong = false;
};

std::size_t OnBody(char* i_data, std::size_t i_size, std::size_t i_count, void* i_out) {
  auto* out = static_cast<Received*>(i_out);
  const std::size_t n = i_size * i_count;
  if (out->body.size() + n > HttpTransport::kMaxBodyBytes) {
    out->tooLong = true;
    return 0;  // curl stops with an error
  }
  out->body.append(i_data, n);
  return n;
}

std::size_t OnHeader(char* i_data, std::size_t i_size, std::size_t i_count, void* i_out) {
  auto* out = static_cast<Received*>(i_out);
  const std::size_t n = i_size * i_count;
  constexpr std::string_view kName = "retry-after:";
  std::string line(i_data, n);
  if (line.size() > kName.size() && line.size() < 256) {
    std::string head = line.substr(0, kName.size());
    for (char& c : head) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (head == kName) {
      std::string value = line.substr(kName.size());
      const auto first = value.find_first_not_of(" \t");
      const auto last = value.find_last_not_of(" \t\r\n");
      out->retryAfter = first == std::string::npos ? "" : value.substr(first, last - first + 1);
    }
  }
  return n;
}

class CurlTransport final : public HttpTransport {
 public:
  CurlTransport() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    _ready = initialised;
    _worker = std::thread([this] { Work(); });
  }
  ~CurlTransport() override {
    _stopping = true;
    {
      std::lock_guard lock(_mutex);
      _stop = true;
    }
    _wake.notify_all();
    _worker.join();
  }

  void Send(HttpRequest i_request, Done i_done) override {
    {
      std::lock_guard lock(_mutex);
      _jobs.push_back(Job{std::move(i_request), std::move(i_done)});
      ++_pending;
    }
    _wake.notify_one();
  }

  void Deliver() override {
    std::vector<Answer> answers;
    {
      std::lock_guard lock(_mutex);
      answers.swap(_answers);
    }
    for (Answer& a : answers) {
      {
        std::lock_guard lock(_mutex);
        --_pending;
      }
      if (a.done) a.done(a.response);
    }
  }

  std::size_t Pending() const override {
    std::lock_guard lock(_mutex);
    return _pending;
  }

  void Settle() override {
    {
      std::unique_lock lock(_mutex);
      // Each request ends by its own timeout; the bound only guards against a worker gone wrong.
      const auto bound = std::chrono::milliseconds(kTimeoutMs + kConnectTimeoutMs) * static_cast<long>(_jobs.size() + 2);
      _idle.wait_for(lock, bound, [this] { return _jobs.empty() && !_busy; });
    }
    Deliver();
  }

 private:
  struct Job {
    HttpRequest request;
    Done done;
  };
  struct Answer {
    HttpResponse response;
    Done done;
  };

  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        if (_stop) return;
        job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
      }
      HttpResponse response = Perform(job.request);
      {
        std::lock_guard lock(_mutex);
        _answers.push_back(Answer{std::move(response), std::move(job.done)});
        _busy = false;
      }
      _idle.notify_all();
    }
  }

  HttpResponse Perform(const HttpRequest& i_request) {
    HttpResponse out;
    CURL* curl = _ready ? curl_easy_init() : nullptr;
    if (!curl) {
      out.error = "no HTTP library";
      return out;
    }
    Received received;
    curl_slist* headers = nullptr;
    if (!i_request.contentType.empty()) headers = curl_slist_append(headers, ("Content-Type: " + i_request.contentType).c_str());
    if (!i_request.bearer.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + i_request.bearer).c_str());
    // An empty Expect: a body goes out at once, without waiting for a 100 Continue.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, i_request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &received);
    // A game that quits does not wait out a slow answer: the request is dropped (a submission
    // stays in the outbox for the next start).
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlTransport::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    if (i_request.method == "POST") {
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, i_request.body.data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(i_request.body.size()));
    } else if (i_request.method != "GET") {
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, i_request.method.c_str());
    }
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
      out.status = status;
      out.body = std::move(received.body);
      out.retryAfter = std::move(received.retryAfter);
    } else {
      out.error = received.tooLong ? "the answer is too long" : curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return out;
  }

  static int OnProgress(void* i_self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlTransport*>(i_self)->_stopping.load() ? 1 : 0;
  }

  bool _ready = false;
  std::atomic<bool> _stopping{false};
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  std::deque<Job> _jobs;
  std::vector<Answer> _answers;
  std::size_t _pending = 0;
  bool _busy = false;
  bool _stop = false;
  std::thread _worker;
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::MakeDefault() { return std::make_unique<CurlTransport>(); }

}  // namespace wf

#endif  // __EMSCRIPTEN__
