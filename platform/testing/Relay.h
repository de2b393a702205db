// A TCP relay between a connection and the test server that breaks the connection where a
// test needs it: it stops passing anything on (a server frozen while its host still answers),
// refuses new connections (a server out of reach), or cuts a connection at the next COMMIT it
// sees, before or after the server has it. It reads the client's side as the protocol's
// messages, so the cut falls exactly at COMMIT, whatever the machine's load.
//
//   testsupport::Relay relay(settings.port);
//   ConnectionSettings s = settings;
//   s.host = QStringLiteral("127.0.0.1");
//   s.port = relay.port();
//   … open a connection with s, begin, write …
//   relay.cutAt(testsupport::Relay::Cut::AfterCommit);
//   c.CommitTrans();   // the server has committed; the answer never arrives
//   EXPECT_EQ(relay.cuts(), 1);
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

class Relay {
public:
    enum class Cut {
        None,
        // COMMIT is not passed on and both sides are closed: the server sees its client go
        // and rolls the transaction back.
        BeforeCommit,
        // COMMIT is not passed on; the client's side is closed, the server's is left open, as a
        // network does that broke without a word to the server: the server's session waits
        // idle in its transaction until the relay goes.
        BeforeCommitSilently,
        // COMMIT is passed on; both sides are closed at once, while the server works on it.
        OnCommitSent,
        // COMMIT is passed on, the server's answer awaited and dropped, both sides closed: the
        // server has committed, the client never hears it.
        AfterCommit,
        // COMMIT and its whole answer are passed on, then both sides closed: whatever the
        // client sends next finds the connection broken.
        AfterCommitAnswer,
    };

    explicit Relay(int upstreamPort);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    int port() const { return port_; }
    // Nothing is passed on while frozen (data waits in the sockets).
    void freeze(bool on) { frozen_ = on; }
    // New connections are closed as soon as they come.
    void refuse(bool on) { refusing_ = on; }
    // The next COMMIT on any connection is cut so; then the relay passes everything on again.
    void cutAt(Cut cut) { cut_ = cut; }
    // How many cuts have happened.
    int cuts() const { return cuts_; }
    // How many round trips clients have asked for since the relay started: messages that
    // end one (a simple query, or the Sync that ends a pipeline of extended-protocol ones).
    int roundTrips() const { return roundTrips_; }
    // Waits until n cuts have happened (false after timeoutMs, a test's safety net).
    bool waitForCuts(int n, int timeoutMs = 30000);

private:
    struct Pair;
    void loop();
    void accept();
    // false when the pair is done with: the loop closes what is still open of it
    bool fromClient(Pair& p);
    bool fromServer(Pair& p);
    void cutDone();

    int upstream_, listen_ = -1, port_ = 0;
    std::atomic<bool> frozen_{false}, refusing_{false}, stop_{false};
    std::atomic<Cut> cut_{Cut::None};
    std::atomic<int> cuts_{0};
    std::atomic<int> roundTrips_{0};
    std::mutex mutex_;
    std::condition_variable cutSeen_;
    std::vector<Pair*> pairs_;
    std::vector<int> held_;   // server sides left open by a silent cut
    std::thread thread_;
};

} // namespace testsupport
