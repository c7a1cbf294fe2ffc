// LocalServer: a real HTTP or HTTPS server on 127.0.0.1 for the tests that fetch over the network. It
// listens on a free port from construction and stops (joining its thread) when destroyed.
// TestCertificates: a throw-away certificate authority and server certificates made with OpenSSL.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib
{
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace kt
{

class LocalServer
{
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    /// Plain http.
    LocalServer();
    /// HTTPS with the PEM certificate chain and key files.
    LocalServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile);
    ~LocalServer();

    /// Serves GET `path` with `handler` (call before Start).
    void Get(const std::string& path, Handler handler);
    /// Starts listening; false when it could not bind.
    bool Start();
    int port() const { return port_; }
    /// "http://127.0.0.1:<port>" (or https).
    std::string base() const;
    httplib::Server& server() { return *server_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
};

/// A port on 127.0.0.1 that nothing listens on (bound, then closed).
int ClosedPort();

/// Files of a test certificate authority and server certificates for 127.0.0.1, made on construction in
/// a fresh folder that is removed with the object.
struct TestCertificates
{
    TestCertificates();
    ~TestCertificates();
    std::filesystem::path dir;
    std::filesystem::path caFile;       ///< the trusted authority
    std::filesystem::path goodCert;     ///< signed by it, valid now, for 127.0.0.1
    std::filesystem::path expiredCert;  ///< signed by it, expired yesterday
    std::filesystem::path strangerCert; ///< valid, signed by an authority nobody trusts
    std::filesystem::path keyFile;      ///< the key of all three server certificates
    bool ok = false;
};

} // namespace kt
