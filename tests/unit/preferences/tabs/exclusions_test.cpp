#include "platform/simulated/services.h"
#include "preferences/tabs/exclusions.h"

#include <gmock/gmock.h>

namespace glyma {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Domain, IsFoundInWhateverIsTyped) {
    const struct {
        std::string text, domain;
    } cases[] = {
        {"example.com", "example.com"},
        {" \t example.com\r\n", "example.com"},
        {"\u00A0example.com\u3000", "example.com"},
        {"example.com/path?x=1#y", "example.com"},
        {"www.GitHub.com", "GitHub.com"},
        {"http://user:secret@www.example.com:8080/a", "example.com"},
        {"example.com:443", "example.com"},
        {"*.example.com", "example.com"},
        {".example.com", "example.com"},
        {"example.com.", "example.com"},
        {"localhost", "localhost"},
        {"192.168.0.1:8000", "192.168.0.1"},
        {"http://[2001:db8::1]:8080/", "2001:db8::1"},
        {"https://Bücher.de/", "xn--bcher-kva.de"},
        {"例え.テスト", "xn--r8jz45g.xn--zckzah"},
        {"my_host.example", "my_host.example"},
        {"https://example.com?at=user@other.org", "example.com"},
    };
    for (const auto& [text, domain] : cases)
        EXPECT_EQ(domainIn(text), domain) << text;
}

TEST(Domain, IsRefusedWhereThereIsNone) {
    for (const auto* text : {"", "  ", "\n", "*.", "."})
        EXPECT_EQ(domainIn(text), std::unexpected(DomainProblem::empty)) << text;
    for (const auto* text :
         {"https://", "www.", "file:///etc/passwd", "about:blank", "two words.com", "a..b", "exa$mple.com",
          "https://https://example.com", "example.com\\path", "%65xample.com", "😀 😀", "\u202Eexample.com",
          "\xFF\xFE.com", "http://[::1", "<script>", "[]", "a@b@"})
        EXPECT_EQ(domainIn(text), std::unexpected(DomainProblem::notADomain)) << text;
    EXPECT_FALSE(domainIn(std::string(100'000, 'a')));
    EXPECT_FALSE(domainIn(std::string("example.com\0.evil", 17)));
}

TEST(Hosts, AreOfferedOnceAndNotWhenListed) {
    const std::vector<std::string> addresses{"https://b.example/x", "about:home",  "https://www.a.example/",
                                             "https://b.example/y", "file:///tmp", "https://listed.example"};
    EXPECT_THAT(hostsToOffer(addresses, std::vector<ExcludedWebsite>{{"listed.example", false}}),
                ElementsAre("b.example", "a.example"));
}

class Exclusions : public ::testing::Test {
protected:
    Exclusions() {
        preferences.setExcludedApps({});
        preferences.setExcludedWebsites({});
    }
    simulated::SimulatedSettings settings;
    simulated::SimulatedLog sink;
    simulated::SimulatedLoginItem loginItem;
    simulated::SimulatedInstalledApplications applications;
    DebugConfig debug{settings};
    Log log{sink, debug};
    UserPreferences preferences{settings, loginItem, applications, log};
};

TEST_F(Exclusions, ListsGrowAtTheirEndAndHoldNothingTwice) {
    applications.identifiers = {"b.editor", "a.terminal", "c.chat"};
    applications.known = {{"a.terminal", {"a.terminal", "Zutty", ""}},
                          {"b.editor", {"b.editor", "Émacs", ""}},
                          {"c.chat", {"c.chat", "chat", ""}}};
    const auto offered = applicationsToOffer(applications, {});
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].name + offered[1].name + offered[2].name, "chatÉmacsZutty");

    addExcludedApp(preferences, offered[2]);
    addExcludedApp(preferences, offered[0]);
    setAppExcluded(preferences, "a.terminal", false);
    addExcludedApp(preferences, offered[2]);
    EXPECT_THAT(preferences.excludedApps(),
                ElementsAre(ExcludedApp{"a.terminal", "Zutty", false}, ExcludedApp{"c.chat", "chat", true}));
    EXPECT_THAT(applicationsToOffer(applications, preferences.excludedApps()), ElementsAre(offered[1]));
    removeExcludedApp(preferences, "a.terminal");
    removeExcludedApp(preferences, "absent");
    EXPECT_THAT(preferences.excludedApps(), ElementsAre(ExcludedApp{"c.chat", "chat", true}));
}

TEST_F(Exclusions, WebsitesAreListedByTheirDomain) {
    EXPECT_EQ(addExcludedWebsite(preferences, "https://www.example.com/path"), "example.com");
    setWebsiteExcluded(preferences, "example.com", false);
    EXPECT_EQ(addExcludedWebsite(preferences, "example.com"), std::unexpected(DomainProblem::listedAlready));
    EXPECT_EQ(addExcludedWebsite(preferences, "https://"), std::unexpected(DomainProblem::notADomain));
    EXPECT_THAT(preferences.excludedWebsites(), ElementsAre(ExcludedWebsite{"example.com", false}));
    removeExcludedWebsite(preferences, "example.com");
    EXPECT_THAT(preferences.excludedWebsites(), IsEmpty());
}

} // namespace
} // namespace glyma
