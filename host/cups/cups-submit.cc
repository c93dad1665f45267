// Submission with libcups's IPP requests. The options are not handed to cupsCreateJob or
// cupsPrintFile2: those guess each value's type, and True or False becomes a boolean that
// reaches the filter as a bare NAME or noNAME, read back as "true" or "false". Each option goes
// as one text value instead, which the scheduler passes to the filters as it is, quoted for
// cupsParseOptions.
#include "host/cups/cups-submit.h"

#include <cups/cups.h>
#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "host/core/queue-address.h"
#include "owners/cups-options.h"
#include "owners/cups-owners.h"
#include "owners/unique-fd.h"

namespace vq::host {
namespace {

using vq::cups::UniqueHttp;
using vq::cups::UniqueIpp;

// The client library's message for the last request, with its IPP status name.
std::string LastRequestError() {
  const char* text = cupsLastErrorString();
  std::string message = text && *text ? text : "no answer";
  return message + " (" + ippErrorString(cupsLastError()) + ")";
}

bool RequestFailed() {
  return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// A request with the operation attributes shared by Create-Job and Send-Document. Sending it
// hands it over: the client library deletes a request it was given.
UniqueIpp NewRequest(ipp_op_t operation, const std::string& uri, const std::string& user) {
  UniqueIpp request(ippNewRequest(operation));
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               user.c_str());
  return request;
}

}  // namespace

int SubmitJob(const QueueJob& job, std::string* error) {
  // The document is opened first, so that a missing file leaves no job behind.
  const vq::UniqueFd document(open(job.jobFile.c_str(), O_RDONLY | O_CLOEXEC));
  if (!document) {
    *error = "cannot open " + job.jobFile + ": " + std::strerror(errno);
    return 0;
  }
  if (!IsQueueName(job.queue)) {
    *error = "\"" + job.queue + "\" is not a queue name";
    return 0;
  }
  ServerAddress server;
  const std::string serverText = job.server.empty() ? cupsServer() : job.server;
  if (!ParseServerAddress(serverText, ippPort(), &server)) {
    *error = "\"" + serverText + "\" is not a server address";
    return 0;
  }
  // The connection is made apart from the lookup, so that its failure keeps its reason.
  const UniqueHttp http(httpConnect2(server.host.c_str(), server.port, nullptr, AF_UNSPEC,
                                     cupsEncryption(), 1, 0, nullptr));
  if (!http) {
    *error = "cannot find the CUPS server " + serverText + ": " + cupsLastErrorString();
    return 0;
  }
  if (httpReconnect2(http.get(), 30000, nullptr) != 0) {
    *error = "cannot connect to the CUPS server " + serverText + " (" +
             std::strerror(httpError(http.get())) + ")";
    return 0;
  }

  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", job.queue.c_str());
  char scheme[32], userPart[256], host[256], resource[HTTP_MAX_URI];
  int port = 0;
  httpSeparateURI(HTTP_URI_CODING_NONE, uri, scheme, sizeof scheme, userPart, sizeof userPart, host,
                  sizeof host, &port, resource, sizeof resource);
  const std::string user = cupsUser();

  // Create-Job with the options, each as one text value.
  UniqueIpp create = NewRequest(IPP_OP_CREATE_JOB, uri, user);
  if (!job.title.empty()) {
    ippAddString(create.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                 job.title.c_str());
  }
  const vq::cups::UniqueOptions options = vq::cups::UniqueOptions::Of(job.options);
  for (int i = 0; i < options.count(); ++i) {
    ippAddString(create.get(), IPP_TAG_JOB, IPP_TAG_TEXT, options[i].name, nullptr,
                 options[i].value);
  }
  if (job.copies > 1)
    ippAddInteger(create.get(), IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", job.copies);
  const UniqueIpp created(cupsDoRequest(http.get(), create.release(), resource));
  const int jobId =
      created ? ippGetInteger(ippFindAttribute(created.get(), "job-id", IPP_TAG_INTEGER), 0) : 0;
  if (RequestFailed() || jobId <= 0) {
    *error =
        "the queue " + job.queue + " on " + serverText + " refused the job: " + LastRequestError();
    return 0;
  }

  // Send-Document: the job file as the job's only document; the scheduler finds its type.
  UniqueIpp send = NewRequest(IPP_OP_SEND_DOCUMENT, uri, user);
  ippAddInteger(send.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  if (!job.title.empty()) {
    ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                 job.title.c_str());
  }
  ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
               CUPS_FORMAT_AUTO);
  ippAddBoolean(send.get(), IPP_TAG_OPERATION, "last-document", 1);
  const UniqueIpp sent(cupsDoIORequest(http.get(), send.release(), resource, document.get(), -1));
  if (RequestFailed()) {
    const std::string reason = LastRequestError();
    const bool cancelled =
        cupsCancelJob2(http.get(), job.queue.c_str(), jobId, 0) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    *error = "the queue " + job.queue + " on " + serverText + " refused the document of job " +
             std::to_string(jobId) + (cancelled ? " (job cancelled): " : " (job not cancelled): ") +
             reason;
    return 0;
  }
  return jobId;
}

}  // namespace vq::host
