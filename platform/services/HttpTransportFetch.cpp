// The browser's transport: the page's fetch (emscripten_fetch), whose answers come on the main
// thread between frames; Deliver hands them on at the next frame like the desktop's.
#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/services/HttpTransport.h"

namespace wf {
namespace {

class FetchTransport;

// Made on the heap in Send and freed by OnEnd, so that the body and header strings whose addresses
// the fetch is given stay in place while the request is under way.
struct Job {
  FetchTransport* owner = nullptr;
  HttpRequest request;
  HttpTransport::Done done;
  std::vector<std::string> headerText;
  std::vector<const char*> headers;
};

class FetchTransport final : public HttpTransport {
 public:
  ~FetchTransport() override {
    // Answers still on their way find no owner and are dropped.
    for (Job* job : _open) job->owner = nullptr;
  }

  void Send(HttpRequest i_request, Done i_done) override {
    auto* job = new Job{this, std::move(i_request), std::move(i_done), {}, {}};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // Leaves the array's last byte as the init call zeroed it, so a method too long for the array
    // is cut off but still terminated.
    std::strncpy(attr.requestMethod, job->request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(kTimeoutMs);
    if (!job->request.contentType.empty()) {
      job->headerText.push_back("Content-Type");
      job->headerText.push_back(job->request.contentType);
    }
    if (!job->request.bearer.empty()) {
      job->headerText.push_back("Authorization");
      job->headerText.push_back("Bearer " + job->request.bearer);
    }
    // Pointers are taken only once headerText is complete, since a later push_back could move the
    // strings. The list runs name, value, name, value and ends with a null: a type and a bearer
    // make five pointers.
    for (const std::string& h : job->headerText) job->headers.push_back(h.c_str());
    job->headers.push_back(nullptr);
    attr.requestHeaders = job->headers.data();
    if (job->request.method == "POST") {
      attr.requestData = job->request.body.data();
      attr.requestDataSize = job->request.body.size();
    }
    attr.userData = job;
    // A refusal such as a 404 comes through onerror with its status, so one handler serves both
    // ends and still counts it as answered.
    attr.onsuccess = &FetchTransport::OnEnd;
    attr.onerror = &FetchTransport::OnEnd;
    _open.push_back(job);
    ++_pending;
    emscripten_fetch(&attr, job->request.url.c_str());
  }

  void Deliver() override {
    // Swapped out first, so a callback may call Send or Deliver without disturbing this loop. Each
    // request leaves the count before its callback runs.
    std::vector<std::pair<HttpResponse, Done>> answers;
    answers.swap(_answers);
    for (auto& [response, done] : answers) {
      --_pending;
      if (done) done(response);
    }
  }

  std::size_t Pending() const override { return _pending; }
  void Settle() override { Deliver(); }

 private:
  static void OnEnd(emscripten_fetch_t* i_fetch) {
    auto* job = static_cast<Job*>(i_fetch->userData);
    if (FetchTransport* owner = job->owner) {
      HttpResponse response;
      response.status = i_fetch->status;
      // A body of exactly 1048576 bytes is kept; one byte more turns the status into 0, which
      // callers read as no answer.
      if (i_fetch->numBytes > 0 && i_fetch->data && static_cast<std::size_t>(i_fetch->numBytes) <= kMaxBodyBytes)
        response.body.assign(i_fetch->data, static_cast<std::size_t>(i_fetch->numBytes));
      else if (i_fetch->numBytes > 0) response.status = 0;
      if (response.status == 0) response.error = "no answer from the server";
      owner->_answers.emplace_back(std::move(response), std::move(job->done));
      std::erase(owner->_open, job);
    }
    emscripten_fetch_close(i_fetch);
    delete job;
  }

  // Not for freeing: the list only lets the destructor clear each job's owner.
  std::vector<Job*> _open;
  std::vector<std::pair<HttpResponse, Done>> _answers;
  std::size_t _pending = 0;
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::MakeDefault() { return std::make_unique<FetchTransport>(); }

}  // namespace wf

#endif  // __EMSCRIPTEN__
