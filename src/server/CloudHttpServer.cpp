#include "server/CloudHttpServer.h"

#include <httplib.h>

namespace Kav::Server {

CloudHttpServer::CloudHttpServer(CloudService& service, std::size_t threads)
    : m_Service(service), m_Server(std::make_unique<httplib::Server>()) {
    const std::size_t workers = threads == 0 ? 1 : threads;
    m_Server->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // One byte over the limit still reaches the service, which refuses it with its own body.
    m_Server->set_payload_max_length(service.Limits().MaxRequestBytes + 1);
    m_Server->set_keep_alive_max_count(1000);
    m_Server->set_tcp_nodelay(true);
    // Each open connection holds a worker: idle ones are closed soon so that others get served.
    m_Server->set_keep_alive_timeout(2);
    m_Server->set_read_timeout(10, 0);
    m_Server->set_write_timeout(10, 0);

    const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        CloudRequest cloudRequest;
        cloudRequest.Method = request.method;
        cloudRequest.Path = request.path;
        cloudRequest.Body = request.body;
        cloudRequest.RemoteAddress = request.remote_addr;
        for (const auto& header : request.headers) {
            cloudRequest.Headers.emplace_back(header.first, header.second);
        }
        const CloudResponse answer = m_Service.Handle(cloudRequest);
        response.status = answer.Status;
        response.set_content(answer.Body, "application/json");
    };
    m_Server->Get(".*", handle);
    m_Server->Post(".*", handle);
    m_Server->Put(".*", handle);
    m_Server->Delete(".*", handle);
    m_Server->Patch(".*", handle);
    m_Server->Options(".*", handle);

    // Refusals made by the library itself (a body past its limit, a malformed request) get the
    // same error body as the service's own.
    m_Server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) {
            return;
        }
        const bool tooLarge = response.status == 413;
        const char* kind = tooLarge || response.status == 400 ? "validation" : "other";
        const char* message = tooLarge ? "the body is too large" : "the request was refused";
        response.set_content(CloudErrorBody(kind, message), "application/json");
    });
}

CloudHttpServer::~CloudHttpServer() = default;

int CloudHttpServer::Bind(const std::string& host, int port) {
    if (port == 0) {
        return m_Server->bind_to_any_port(host);
    }
    return m_Server->bind_to_port(host, port) ? port : -1;
}

bool CloudHttpServer::Run() { return m_Server->listen_after_bind(); }

void CloudHttpServer::Stop() { m_Server->stop(); }

}  // namespace Kav::Server
