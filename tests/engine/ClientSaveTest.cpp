// The client settings of a complete save: the logins of a credentials file, the proxy, and
// the warnings about the files and options.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "engine/PlaceholderPages.h"
#include "engine/SaveHost.h"
#include "engine/SaveJob.h"
#include "engine/SaveManager.h"
#include "platform/HttpClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Sandbox.h"
#include "tests/support/SavedLog.h"

using namespace engine;
using namespace engine::mode;
using testsupport::LogHasPart;
using testsupport::LoopbackProxy;
using testsupport::LoopbackServer;
using testsupport::Page;
using testsupport::Sandbox;

namespace {

constexpr const char* kPassword = "s3cr3t-Pw-91";

class ClientSaveTest : public ::testing::Test {
protected:
    void SetUp() override { platform::HttpGlobalInit(); }

    int Save(LoopbackServer& server, const std::string& leaf, const NamedOptions& named) {
        job = std::make_unique<SaveJob>();
        job->SetModeBits(ModeSomeComplete);
        job->SetStartUrl(server.BaseUrl() + "/" + leaf);
        saves.push_back(std::make_unique<Sandbox>());
        job->SetSaveTarget(*saves.back() / leaf);
        job->SetNamed(named);
        return SaveWorker(host, *job);
    }

    std::string File(const std::string& name, const std::string& text, mode_t mode) {
        const std::string path = files / name;
        Sandbox::WriteFile(path, text);
        ::chmod(path.c_str(), mode);
        return path;
    }

    // No file the save wrote, and no line of its log, holds `secret`.
    void ExpectNowhere(const std::string& secret) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(saves.back()->Path())) {
            if (!entry.is_regular_file()) continue;
            EXPECT_EQ(Sandbox::ReadFile(entry.path().string()).find(secret), std::string::npos) << entry.path();
        }
        for (const std::string& line : job->DetailedLog()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    const Sandbox& Copy() const { return *saves.back(); }

    Sandbox site, files;
    std::vector<std::unique_ptr<Sandbox>> saves;
    SilentHost host;
    std::unique_ptr<SaveJob> job;
};

}  // namespace

TEST_F(ClientSaveTest, AFolderBehindALoginSavesWholeWithTheCredentialsFileAndFailsWithoutIt) {
    Sandbox::WriteFile(site / "index.html", Page("<a href=\"members/a.html\">a</a>"));
    Sandbox::WriteFile(site / "members/a.html", Page("members only<img src=\"b.png\">"));
    Sandbox::WriteFile(site / "members/b.png", "\x89PNG\r\n\x1a\nmember picture");
    LoopbackServer server(site.Path(), std::string(R"({"need_basic_auth": {"/members/": "reader:)") + kPassword + "\"}}");
    ASSERT_TRUE(server.Running());
    const std::string netrc = std::string("machine 127.0.0.1\n  login reader\n  password ") + kPassword + "\n";

    NamedOptions named;
    named.credentialsFile = File("logins", netrc, 0600);
    EXPECT_EQ(Save(server, "index.html", named), 1);
    EXPECT_EQ(IsSavedCopy(Copy() / "members/a.html"), 1);
    EXPECT_EQ(Sandbox::ReadFile(Copy() / "members/b.png"), "\x89PNG\r\n\x1a\nmember picture");
    EXPECT_FALSE(LogHasPart(*job, "認証情報ファイル"));  // a private, well-formed file says nothing
    ExpectNowhere(kPassword);

    // Readable by others: a warning, and the logins are used all the same.
    named.credentialsFile = File("open-logins", netrc, 0644);
    EXPECT_EQ(Save(server, "index.html", named), 1);
    EXPECT_TRUE(LogHasPart(*job, "◆注意：認証情報ファイルがほかのユーザーにも読める状態です"));
    ExpectNowhere(kPassword);

    // Without the file, or with one that is no login file: the folder gets the failure treatment.
    for (const std::string& path : {std::string(), File("empty", "# nothing\n", 0600), files / "missing"}) {
        SCOPED_TRACE(path);
        named.credentialsFile = path;
        EXPECT_EQ(Save(server, "index.html", named), 0);
        EXPECT_EQ(IsSavedCopy(Copy() / "members/a.html"), 0);
        EXPECT_FALSE(Sandbox::Exists(Copy() / "members/b.png"));
        EXPECT_EQ(LogHasPart(*job, "認証情報ファイル"), !path.empty());
    }
}

TEST_F(ClientSaveTest, WithTheProxyOptionEveryRequestOfTheSaveGoesThroughTheProxy) {
    std::string links;
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        links += "<a href=\"p" + n + ".html\">" + n + "</a>";
        Sandbox::WriteFile(site / ("p" + n + ".html"), Page("page " + n + "<img src=\"i" + n + ".png\">"));
        Sandbox::WriteFile(site / ("i" + n + ".png"), "\x89PNG\r\n\x1a\n" + std::string(50, char('a' + i)));
    }
    Sandbox::WriteFile(site / "index.html", Page(links));
    LoopbackServer server(site.Path());
    LoopbackProxy proxy("pu:pp-7q");
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(proxy.Running());

    // The test's environment keeps loopback hosts off proxies (no_proxy): the option's proxy
    // replaces the environment's exceptions with its own, here none.
    NamedOptions named;
    named.proxy = proxy.Url();
    named.proxyCredentialsFile = File("proxy-logins", "machine 127.0.0.1 login pu password pp-7q\n", 0600);
    EXPECT_EQ(Save(server, "index.html", named), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(IsSavedCopy(Copy() / ("p" + std::to_string(i) + ".html")), 1) << i;
    EXPECT_TRUE(LogHasPart(*job, "プロキシを使います：" + proxy.Url()));

    // Every request the server saw came through the proxy, with the proxy's login.
    std::multiset<std::string> viaProxy, atServer;
    for (const std::string& line : proxy.Carried())
        if (!line.starts_with("REFUSED ")) viaProxy.insert(line.substr(line.find(' ') + 1));
    const std::string log = server.RequestLog();
    size_t from = 0;
    for (size_t end; (end = log.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::string line = log.substr(from, end - from);
        const size_t space = line.find(' ');
        atServer.insert(server.BaseUrl() + line.substr(space + 1, line.find(' ', space + 1) - space - 1));
    }
    EXPECT_GE(atServer.size(), 9u);
    EXPECT_EQ(viaProxy, atServer);
}

TEST_F(ClientSaveTest, AProxyWrittenWithItsLoginIsUsedWithoutIt) {
    Sandbox::WriteFile(site / "index.html", Page("home"));
    LoopbackServer server(site.Path());
    LoopbackProxy proxy;
    ASSERT_TRUE(proxy.Running());
    NamedOptions named;
    named.proxy = "http://someone:pw-in-text@127.0.0.1:" + proxy.Url().substr(proxy.Url().rfind(':') + 1);
    EXPECT_EQ(Save(server, "index.html", named), 1);
    EXPECT_TRUE(LogHasPart(*job, "◆注意：proxy に書かれたユーザー名とパスワードは使いません"));
    EXPECT_FALSE(proxy.Carried().empty());
    ExpectNowhere("pw-in-text");
}

TEST_F(ClientSaveTest, ASelfSignedHostSavesOnlyWithTheOptionAndTheLogSaysSoLoudly) {
    Sandbox::WriteFile(site / "index.html", Page("<a href=\"a.html\">a</a>"));
    Sandbox::WriteFile(site / "a.html", Page("page a"));
    LoopbackServer server(site.Path(), "", "127.0.0.1", {}, true);
    ASSERT_TRUE(server.Running());
    NamedOptions named;
    EXPECT_EQ(Save(server, "index.html", named), 0);
    EXPECT_FALSE(LogHasPart(*job, "証明書を検証しません"));
    named.acceptSelfSigned = true;
    EXPECT_EQ(Save(server, "index.html", named), 1);
    EXPECT_EQ(IsSavedCopy(Copy() / "a.html"), 1);
    EXPECT_TRUE(LogHasPart(*job, "◆◆警告◆◆ サーバーの証明書を検証しません"));
}
