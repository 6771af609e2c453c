// The desktop's transport: one worker thread sends the requests one after another with libcurl,
// so a slow or silent server never holds a frame up. libcurl is loaded when the first request goes
// out: with its TLS, Kerberos and LDAP libraries it is about 6 MB of memory, which a game played
// offline (most games) never pays for.
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/services/HttpTransport.h"

namespace wf {
namespace {

// The calls of libcurl the transport makes, found in the library once it is loaded.
struct CurlCalls {
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyPerform)(CURL*) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easyStrerror)(CURLcode) = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
  void (*slistFreeAll)(curl_slist*) = nullptr;
};

template <typename F>
bool Find(void* i_library, const char* i_name, F& o_call) {
  o_call = reinterpret_cast<F>(dlsym(i_library, i_name));
  return o_call != nullptr;
}

// libcurl, loaded and set up on first use (from the transport's worker thread); none when it
// cannot be loaded, and every request is then answered with an error. o_problem: why not.
const CurlCalls* LoadCurl(std::string& o_problem) {
  static std::string problem;
  static const CurlCalls* const loaded = []() -> const CurlCalls* {
    void* library = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"})
      if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!library) {
      const char* why = dlerror();
      problem = std::string("libcurl.so.4 could not be loaded (") + (why ? why : "unknown") + ")";
      return nullptr;
    }
    static CurlCalls calls;
    const bool found = Find(library, "curl_global_init", calls.globalInit) && Find(library, "curl_easy_init", calls.easyInit) &&
                       Find(library, "curl_easy_setopt", calls.easySetopt) &&
                       Find(library, "curl_easy_perform", calls.easyPerform) &&
                       Find(library, "curl_easy_getinfo", calls.easyGetinfo) &&
                       Find(library, "curl_easy_strerror", calls.easyStrerror) &&
                       Find(library, "curl_easy_cleanup", calls.easyCleanup) &&
                       Find(library, "curl_slist_append", calls.slistAppend) &&
                       Find(library, "curl_slist_free_all", calls.slistFreeAll);
    if (!found || calls.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      problem = "libcurl.so.4 lacks a call the game needs, or did not start";
      return nullptr;
    }
    return &calls;
  }();
  o_problem = problem;
  return loaded;
}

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
    // Logged here, on the game's thread, once.
    if (_unloaded && !_unloadedLogged.exchange(true))
      Debug::Log("Http Library Missing : " + _unloadedWhy + "; online play is off");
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
    std::string problem;
    const CurlCalls* c = LoadCurl(problem);
    CURL* curl = c ? c->easyInit() : nullptr;
    if (!curl) {
      out.error = problem.empty() ? "no HTTP library" : problem;
      // Kept once, before the flag that lets the game's thread read it.
      if (!problem.empty() && !_unloaded.load()) {
        _unloadedWhy = problem;
        _unloaded.store(true);
      }
      return out;
    }
    Received received;
    curl_slist* headers = nullptr;
    if (!i_request.contentType.empty()) headers = c->slistAppend(headers, ("Content-Type: " + i_request.contentType).c_str());
    if (!i_request.bearer.empty()) headers = c->slistAppend(headers, ("Authorization: Bearer " + i_request.bearer).c_str());
    // An empty Expect: a body goes out at once, without waiting for a 100 Continue.
    headers = c->slistAppend(headers, "Expect:");
    c->easySetopt(curl, CURLOPT_URL, i_request.url.c_str());
    c->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    c->easySetopt(curl, CURLOPT_TIMEOUT_MS, kTimeoutMs);
    c->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    c->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    c->easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    c->easySetopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    c->easySetopt(curl, CURLOPT_WRITEDATA, &received);
    c->easySetopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    c->easySetopt(curl, CURLOPT_HEADERDATA, &received);
    // A game that quits does not wait out a slow answer: the request is dropped (a submission
    // stays in the outbox for the next start).
    c->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    c->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlTransport::OnProgress);
    c->easySetopt(curl, CURLOPT_XFERINFODATA, this);
    if (i_request.method == "POST") {
      c->easySetopt(curl, CURLOPT_POST, 1L);
      c->easySetopt(curl, CURLOPT_POSTFIELDS, i_request.body.data());
      c->easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(i_request.body.size()));
    } else if (i_request.method != "GET") {
      c->easySetopt(curl, CURLOPT_CUSTOMREQUEST, i_request.method.c_str());
    }
    const CURLcode code = c->easyPerform(curl);
    if (code == CURLE_OK) {
      long status = 0;
      c->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
      out.status = status;
      out.body = std::move(received.body);
      out.retryAfter = std::move(received.retryAfter);
    } else {
      out.error = received.tooLong ? "the answer is too long" : c->easyStrerror(code);
    }
    c->slistFreeAll(headers);
    c->easyCleanup(curl);
    return out;
  }

  static int OnProgress(void* i_self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlTransport*>(i_self)->_stopping.load() ? 1 : 0;
  }

  std::atomic<bool> _stopping{false};
  std::atomic<bool> _unloaded{false};  // a request found libcurl missing, for the reason below
  std::string _unloadedWhy;
  std::atomic<bool> _unloadedLogged{false};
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
