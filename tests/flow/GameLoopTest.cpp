/*
 * Checks which events GameLoop raises, in what order, and that the first verdict is final. A
 * Watcher turns each event into a word in its trace, and most tests drive the loop and compare the
 * whole trace, so a missing, extra or misplaced event fails. The fixture wires one Watcher to the
 * shared instance, while the table test gives every case its own loop and Watcher so that no
 * verdict carries over.
 */
#include "flow/GameLoop.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Time.h"
#include "support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

struct Watcher : Component {
    std::vector<std::string> trace;
    std::function<void()> duringWin;
    void Watch(GameLoop& loop) {
        loop.OnStartGame.Add(this, &Watcher::Started);
        loop.OnWinGame.Add(this, &Watcher::Won);
        loop.OnLoseGame.Add(this, &Watcher::Lost);
        loop.OnEndGame.Add(this, &Watcher::Ended);
        loop.OnBossFight.Add(this, &Watcher::Boss);
    }
    void Started() { trace.push_back("start"); }
    void Won() {
        // The word is recorded before the hook runs, so events raised by calls inside duringWin
        // land after "win" in the trace.
        trace.push_back("win");
        if (duringWin) duringWin();
    }
    void Lost() { trace.push_back("lose"); }
    void Ended() { trace.push_back("end"); }
    void Boss(Handle<EnemyRange>) { trace.push_back("boss"); }
};

class GameLoopTest : public TestWorld {
protected:
    GameLoopTest() {
        world.AddSubsystem<Preferences>(PreferencesStore());
        loop = &GameLoop::Instance();
        watcher = Make("watcher")->AddComponent<Watcher>();
        watcher->Watch(*loop);
    }
    GameLoop* loop = nullptr;
    Watcher* watcher = nullptr;
};

// The body never touches the loop: the Instance() call in the fixture's constructor is enough to
// set the rate.
TEST_F(GameLoopTest, WakingSetsTheTargetFrameRate) { EXPECT_EQ(Time::TargetFrameRate(), 60); }

TEST_F(GameLoopTest, AWinRaisesWinThenEndThenLogsIt) {
    // Runs while the win event is being raised, so it shows the log line is not written yet; the
    // check after WinGame shows it is there on return.
    watcher->duringWin = [this] { EXPECT_FALSE(log.Contains("WinGame")); };
    loop->WinGame();
    EXPECT_EQ(watcher->trace, (std::vector<std::string>{"win", "end"}));
    EXPECT_TRUE(log.Contains("WinGame"));
    EXPECT_TRUE(loop->IsWinGame());
}

TEST_F(GameLoopTest, WhicheverVerdictComesFirstDecides) {
    struct Case {
        const char* name;
        std::vector<std::function<void(GameLoop&)>> calls;
        std::vector<std::string> events;
    };
    auto win = [](GameLoop& l) { l.WinGame(); };
    auto lose = [](GameLoop& l) { l.LoseGame(); };
    auto end = [](GameLoop& l) { l.EndGame(); };
    // The two verdicts announce in opposite orders: a win gives "win" then "end", a loss gives
    // "end" then "lose". A bare EndGame also settles the matter, so a later win or loss adds
    // nothing to "end".
    const std::vector<Case> cases = {
        {"lose", {lose}, {"end", "lose"}},
        {"win then lose", {win, lose}, {"win", "end"}},
        {"lose then win", {lose, win}, {"end", "lose"}},
        {"win twice", {win, win}, {"win", "end"}},
        {"lose twice", {lose, lose}, {"end", "lose"}},
        {"end then win then lose", {end, win, lose}, {"end"}},
        {"win then end", {win, end}, {"win", "end"}},
    };
    for (const Case& c : cases) {
        auto* holder = Make(c.name);
        auto* fresh = holder->AddComponent<GameLoop>();
        auto* w = holder->AddComponent<Watcher>();
        w->Watch(*fresh);
        for (auto& call : c.calls) call(*fresh);
        EXPECT_EQ(w->trace, c.events) << c.name;
    }
}

TEST_F(GameLoopTest, ALossReportedWhileTheWinIsAnnouncedChangesNothing) {
    // Calls LoseGame from inside WinGame. The win must already count as decided when its event
    // goes out, or "lose" and a second "end" would show up in the trace.
    watcher->duringWin = [this] { loop->LoseGame(); };
    loop->WinGame();
    EXPECT_EQ(watcher->trace, (std::vector<std::string>{"win", "end"}));
    EXPECT_TRUE(loop->IsWinGame());
}

TEST_F(GameLoopTest, StartGameCountsOnceReportsTheSceneAndIgnoresTheVerdict) {
    // The loss comes first to show that a verdict does not block StartGame. Of the two starts only
    // one may leave an event and an analytics line.
    loop->LoseGame();
    loop->StartGame();
    loop->StartGame();
    EXPECT_TRUE(loop->IsStartedGame());
    EXPECT_EQ(watcher->trace, (std::vector<std::string>{"end", "lose", "start"}));
    EXPECT_EQ(log.StartingWith("Analytics - LevelStart:").size(), 1u);
}

TEST_F(GameLoopTest, BossFightIsAnnouncedEveryTimeBeforeAndAfterTheStart) {
    loop->BossFight({});
    loop->StartGame();
    loop->BossFight({});
    loop->WinGame();
    loop->BossFight({});
    EXPECT_EQ(watcher->trace, (std::vector<std::string>{"boss", "start", "boss", "win", "end", "boss"}));
}

}  // namespace
