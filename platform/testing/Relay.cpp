#include "Relay.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr uint32_t kSslRequest = 80877103;
constexpr uint32_t kGssRequest = 80877104;

uint32_t be32(const char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return ntohl(v);
}

bool writeAll(int fd, const char* data, size_t n)
{
    for (size_t done = 0; done < n;) {
        const ssize_t w = ::send(fd, data + done, n - done, MSG_NOSIGNAL);
        if (w <= 0) return false;
        done += size_t(w);
    }
    return true;
}

} // namespace

struct Relay::Pair {
    int client = -1, server = -1;
    bool started = false;        // the startup message has gone: typed messages follow
    std::string fromClient;      // the client's bytes not yet passed on (an incomplete message)
    // After COMMIT was passed on under a cut that waits for the server's answer:
    Cut waiting = Cut::None;
    std::string fromServer;      // the server's answer not yet passed on
};

Relay::Relay(int upstreamPort) : upstream_(upstreamPort)
{
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 16);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { loop(); });
}

Relay::~Relay()
{
    stop_ = true;
    thread_.join();
    for (Pair* p : pairs_) {
        ::close(p->client);
        ::close(p->server);
        delete p;
    }
    for (int fd : held_) ::close(fd);
    ::close(listen_);
}

bool Relay::waitForCuts(int n, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return cutSeen_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return cuts_ >= n; });
}

void Relay::cutDone()
{
    cut_ = Cut::None;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++cuts_;
    }
    cutSeen_.notify_all();
}

void Relay::accept()
{
    const int c = ::accept(listen_, nullptr, nullptr);
    if (c < 0) return;
    if (refusing_) {
        ::close(c);
        return;
    }
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(upstream_));
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(c);
        ::close(s);
        return;
    }
    auto* p = new Pair;
    p->client = c;
    p->server = s;
    pairs_.push_back(p);
}

// Passes the client's messages on whole; at COMMIT, cuts as armed.
bool Relay::fromClient(Pair& p)
{
    char buf[65536];
    const ssize_t n = ::read(p.client, buf, sizeof buf);
    if (n <= 0) return false;
    p.fromClient.append(buf, size_t(n));
    for (;;) {
        std::string& in = p.fromClient;
        size_t size;
        bool commit = false;
        if (!p.started) {
            // untyped: the length, then a code (a request for encryption, or the startup message)
            if (in.size() < 8) break;
            size = be32(in.data());
            if (in.size() < size) break;
            const uint32_t code = be32(in.data() + 4);
            if (code != kSslRequest && code != kGssRequest) p.started = true;
        } else {
            if (in.size() < 5) break;
            size = 1 + be32(in.data() + 1);
            if (in.size() < size) break;
            static const char query[] = "COMMIT";
            commit = in[0] == 'Q' && size == 5 + sizeof query && std::memcmp(in.data() + 5, query, sizeof query) == 0;
            // COMMIT in a pipeline (after the rows a transaction kept for it): an unnamed Parse
            // of it, passed on or not together with what follows it up to the pipeline's Sync
            if (in[0] == 'P' && size == 6 + sizeof query + 2 && in[5] == '\0'
                && std::memcmp(in.data() + 6, query, sizeof query) == 0) {
                size_t end = size;
                bool synced = false;
                while (!synced && end + 5 <= in.size()) {
                    const size_t next = 1 + be32(in.data() + end + 1);
                    if (end + next > in.size()) break;
                    synced = in[end] == 'S';
                    end += next;
                }
                if (!synced) break;
                size = end;
                commit = true;
            }
        }
        // (a pipeline that carries COMMIT is taken whole, up to its Sync)
        if (p.started && size >= 5 && (in[0] == 'Q' || in[0] == 'S' || (commit && in[0] == 'P'))) ++roundTrips_;
        const Cut cut = commit ? cut_.load() : Cut::None;
        if (cut == Cut::BeforeCommit || cut == Cut::BeforeCommitSilently) {
            cutDone();   // counted before the client can see it
            if (cut == Cut::BeforeCommitSilently) {
                held_.push_back(p.server);
                p.server = -1;
            }
            return false;
        }
        if (!writeAll(p.server, in.data(), size)) return false;
        in.erase(0, size);
        if (cut == Cut::OnCommitSent) {
            cutDone();
            return false;
        }
        if (cut == Cut::AfterCommit || cut == Cut::AfterCommitAnswer) {
            cut_ = Cut::None;   // this pair's COMMIT; the server's answer decides the rest
            p.waiting = cut;
            p.fromServer.clear();
        }
    }
    return true;
}

// Passes the server's bytes on; after a COMMIT cut AfterCommit, drops its answer, or passes
// AfterCommitAnswer's on up to the end of that answer (ReadyForQuery).
bool Relay::fromServer(Pair& p)
{
    char buf[65536];
    const ssize_t n = ::read(p.server, buf, sizeof buf);
    if (n <= 0) return false;
    if (p.waiting == Cut::None) return writeAll(p.client, buf, size_t(n));
    if (p.waiting == Cut::AfterCommit) {
        // the server answered: it has committed; the answer goes nowhere
        cutDone();
        return false;
    }
    p.fromServer.append(buf, size_t(n));
    for (;;) {
        std::string& in = p.fromServer;
        if (in.size() < 5) return true;
        const size_t size = 1 + be32(in.data() + 1);
        if (in.size() < size) return true;
        const bool ready = in[0] == 'Z';
        if (!writeAll(p.client, in.data(), size)) return false;
        in.erase(0, size);
        if (ready) {
            cutDone();
            return false;
        }
    }
}

void Relay::loop()
{
    while (!stop_) {
        std::vector<pollfd> fds{{listen_, POLLIN, 0}};
        const bool frozen = frozen_;
        if (!frozen)
            for (const Pair* p : pairs_) {
                fds.push_back({p->client, POLLIN, 0});
                fds.push_back({p->server, POLLIN, 0});
            }
        if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
        if (fds[0].revents & POLLIN) accept();
        std::vector<Pair*> done;
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Pair* p = pairs_[(i - 1) / 2];
            if (p->client < 0 || p->server < 0) continue;   // finished on its other side in this round
            const bool fromClientSide = fds[i].fd == p->client;
            if (fromClientSide ? fromClient(*p) : fromServer(*p)) continue;
            // a side went, or was cut: the pair is done with (what a cut keeps open is held)
            if (p->client >= 0) ::close(p->client);
            if (p->server >= 0) ::close(p->server);
            p->client = p->server = -1;
            done.push_back(p);
        }
        for (Pair* p : done) {
            std::erase(pairs_, p);
            delete p;
        }
    }
}

} // namespace testsupport
