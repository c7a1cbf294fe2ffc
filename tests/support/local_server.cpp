/*
 * Runs a real server for network tests and makes the certificates that its HTTPS form needs. Start
 * binds a port and leaves the accept loop on one thread, which hands each connection to a
 * SerialQueue whose own thread runs the handlers. Handlers therefore run off the test's thread,
 * one at a time. ClosedPort and TestCertificates stand apart from the server: one gives an address
 * that refuses, the other writes PEM files whose paths can go to the HTTPS constructor.
 */
#include "support/local_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <random>

namespace kt
{

namespace
{

/// Serves one connection after another on a single thread of ours. The library's own pool hands work
/// between its threads in code the thread sanitizer cannot see into; one connection at a time is all
/// the tests need.
class SerialQueue : public httplib::TaskQueue
{
public:
    SerialQueue()
        : thread_(
              [this]
              {
                  std::unique_lock lock(mutex_);
                  for (;;)
                  {
                      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                      // Awake with no jobs means that stop_ is set. Jobs still queued at shutdown
                      // are run before the thread ends.
                      if (jobs_.empty()) return;
                      std::function<void()> job = std::move(jobs_.front());
                      jobs_.pop_front();
                      // The lock is released while a job runs, so enqueue and shutdown do not wait
                      // for a slow handler just to get in.
                      lock.unlock();
                      job();
                      lock.lock();
                  }
              })
    {
    }
    ~SerialQueue() override { shutdown(); }
    void enqueue(std::function<void()> fn) override
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(fn));
        }
        wake_.notify_one();
    }
    // Runs more than once, from the server and again from the destructor; the joinable test makes
    // the later call harmless.
    void shutdown() override
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    // Declared last so that the mutex, condition, queue and flag exist before the thread starts
    // using them.
    std::thread thread_;
};

} // namespace

LocalServer::LocalServer() : server_(std::make_unique<httplib::Server>())
{
    // The server takes ownership of the raw pointer and deletes the queue when listening ends.
    server_->new_task_queue = [] { return new SerialQueue; };
}

LocalServer::LocalServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), tls_(true)
{
    server_->new_task_queue = [] { return new SerialQueue; };
}

LocalServer::~LocalServer()
{
    // Stopping makes listen_after_bind return; without it the join would wait forever.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void LocalServer::Get(const std::string& path, Handler handler)
{
    server_->Get(path, std::move(handler));
}

bool LocalServer::Start()
{
    // An HTTPS server is invalid when its certificate or key could not be loaded.
    if (!server_->is_valid()) return false;
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // The port is bound before the thread starts, so port_ and base() are settled by then. The
    // wait that follows makes sure that a request, or the destructor's stop, meets a server that
    // is already running.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
    return true;
}

std::string LocalServer::base() const
{
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

int ClosedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system for any free one; getsockname reads back which it chose.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd); // never listened: a connection is refused
    return ntohs(a.sin_port);
}

// [SECTION] Certificates

namespace
{

struct Pem
{
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

// With no issuer the certificate names and signs itself, which makes the two authorities;
// otherwise the issuer's name and key are used. The days count from now, so -10 and -1 give a
// certificate that ended a day ago.
X509* MakeCert(EVP_PKEY* subjectKey, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long fromDays,
               long toDays, bool ca)
{
    X509* x = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the one that allows the extensions
    // added below.
    X509_set_version(x, 2);
    static std::mt19937 serials(std::random_device{}());
    // The mask keeps the serial number positive.
    ASN1_INTEGER_set(X509_get_serialNumber(x), long(serials() & 0x7fffffff));
    X509_gmtime_adj(X509_getm_notBefore(x), fromDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(x), toDays * 86400);
    X509_set_pubkey(x, subjectKey);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1,
                               0);
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
    auto add = [&](int nid, const char* value)
    {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(x, ext, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(ext);
    };
    if (ca)
    {
        add(NID_basic_constraints, "critical,CA:TRUE");
        add(NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    else
    {
        add(NID_basic_constraints, "CA:FALSE");
        // Clients that connect to an IP address check it against this entry, so the common name
        // alone would not do.
        add(NID_subject_alt_name, "IP:127.0.0.1");
        add(NID_ext_key_usage, "serverAuth");
    }
    // Signing comes last because the signature covers every field set above.
    X509_sign(x, issuerKey ? issuerKey : subjectKey, EVP_sha256());
    return x;
}

// The leaf has to come first in the file, with its issuer after it, as TLS servers expect of a
// chain.
bool WriteCert(const std::filesystem::path& file, X509* leaf, X509* chain)
{
    FILE* f = std::fopen(file.c_str(), "w");
    if (!f) return false;
    bool ok = PEM_write_X509(f, leaf) == 1 && (!chain || PEM_write_X509(f, chain) == 1);
    std::fclose(f);
    return ok;
}

} // namespace

TestCertificates::TestCertificates()
{
    // Process id and random number keep test processes running side by side out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() /
          ("kest_certs_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    caFile = dir / "ca.pem";
    goodCert = dir / "good.pem";
    expiredCert = dir / "expired.pem";
    strangerCert = dir / "stranger.pem";
    keyFile = dir / "key.pem";

    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* otherKey = EVP_EC_gen("P-256");
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* ca = MakeCert(caKey, "Kest Test CA", nullptr, nullptr, -1, 30, true);
    X509* other = MakeCert(otherKey, "Stranger CA", nullptr, nullptr, -1, 30, true);
    X509* good = MakeCert(key, "127.0.0.1", ca, caKey, -1, 30, false);
    X509* expired = MakeCert(key, "127.0.0.1", ca, caKey, -10, -1, false);
    // Differs from the good certificate in its issuer alone. That second authority is never
    // written to a file, so a client given caFile has no way to trust it.
    X509* stranger = MakeCert(key, "127.0.0.1", other, otherKey, -1, 30, false);

    // Stops at the first file that fails; ok is true only if all four certificates and the key
    // were written.
    ok = WriteCert(caFile, ca, nullptr) && WriteCert(goodCert, good, nullptr) &&
         WriteCert(expiredCert, expired, nullptr) && WriteCert(strangerCert, stranger, nullptr);
    if (FILE* f = std::fopen(keyFile.c_str(), "w"))
    {
        ok = ok && PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        std::fclose(f);
    }
    else
        ok = false;
    for (X509* x : {ca, other, good, expired, stranger}) X509_free(x);
    for (EVP_PKEY* k : {caKey, otherKey, key}) EVP_PKEY_free(k);
}

TestCertificates::~TestCertificates()
{
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace kt
