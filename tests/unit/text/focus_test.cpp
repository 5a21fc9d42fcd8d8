#include "text/page_address.h"
#include "text_test.h"

namespace glyma {
namespace {

using simulated::Manner;
using testing::Contains;

using Answer = std::optional<Accessibility::Result<AttributeValue>>;
const Answer noAnswer = std::unexpected(AccessibilityError::noValue);

class FocusTest : public TextTest {
protected:
    /// The desktop and the application do not tell the focus.
    void hideFocus(bool alsoOfWindow) {
        accessibility.onRead = [this, alsoOfWindow](const ElementReference& element,
                                                    std::string_view name) -> Answer {
            const bool isWindow = role(element) == "AXWindow";
            if (name == attribute::focusedElement && (!isWindow || alsoOfWindow))
                return noAnswer;
            return std::nullopt;
        };
    }
    std::string role(const ElementReference& element) {
        const auto answer = desktop.accessibility.attributeValue(element, attribute::role);
        return answer ? std::get<std::string>(*answer) : "";
    }

    simulated::Application& editor = open("hello|");
};

TEST_F(FocusTest, IsFoundThroughTheWindowWhereNobodyElseTells) {
    hideFocus(false);
    inserter->cacheSourceFocusedElement();
    EXPECT_EQ(role(inserter->cachedSourceElement()), "AXTextArea");
    EXPECT_THAT(loggedLines(), Contains("Cached source element (window → focused)"));

    inserter->forgetSourceElement();
    inserter->setSourceAppPID(editor.identity().process);
    inserter->recacheSourceFromApp();
    EXPECT_EQ(role(inserter->cachedSourceElement()), "AXTextArea");
    EXPECT_THAT(loggedLines(), Contains("Re-cached source element (window → focused)"));
}

TEST_F(FocusTest, FallsBackToTheTextUnderThePointer) {
    hideFocus(true);
    desktop.screens.pointer = {110, 110};
    inserter->cacheSourceFocusedElement();
    EXPECT_EQ(role(inserter->cachedSourceElement()), "AXTextArea");
    EXPECT_THAT(loggedLines(), Contains("Cached source element (hit-test → AXTextArea)"));

    inserter->forgetSourceElement();
    desktop.screens.pointer = {1900, 1000};
    inserter->cacheSourceFocusedElement();
    EXPECT_EQ(inserter->cachedSourceElement(), nullptr);
    EXPECT_THAT(loggedLines(), Contains("cacheSourceFocusedElement: all approaches failed"));
}

TEST_F(FocusTest, ClimbsFromTheElementUnderThePointerToATextOfFifteen) {
    // Elements that are each other's parents; the one of the given depth is a text field.
    struct Link : AccessibilityElement {
        explicit Link(int itsDepth)
            : depth(itsDepth) {}
        int depth;
    };
    int textDepth = 0;
    accessibility.onHitTest = [](const auto&) { return ElementReference(std::make_shared<Link>(0)); };
    accessibility.onRead = [&](const ElementReference& element, std::string_view name) -> Answer {
        const auto link = std::dynamic_pointer_cast<const Link>(element);
        if (!link)
            return noAnswer;
        if (name == attribute::role)
            return AttributeValue(std::string(link->depth == textDepth ? "AXTextField" : "AXGroup"));
        return AttributeValue(ElementReference(std::make_shared<Link>(link->depth + 1)));
    };
    inserter->setSourceAppPID(editor.identity().process);
    for (const auto& [depth, expected] : {std::pair{14, 14}, {15, 0}}) {
        textDepth = depth;
        inserter->cacheSourceFocusedElement();
        EXPECT_EQ(std::dynamic_pointer_cast<const Link>(inserter->cachedSourceElement())->depth, expected);
    }
}

TEST_F(FocusTest, KeepsTheCachedElementForATargetThatFallsSilent) {
    inserter->cacheSourceFocusedElement();
    const auto cached = inserter->cachedSourceElement();
    ASSERT_TRUE(cached);
    hideFocus(true);
    inserter->cacheSourceFocusedElement();
    EXPECT_EQ(inserter->cachedSourceElement() != nullptr, true);
    EXPECT_NE(inserter->focusedElement(), nullptr);
    inserter->forgetSourceElement();
    EXPECT_EQ(inserter->focusedElement(), nullptr);
}

TEST_F(FocusTest, PlacesTheCaretByCharacterMarkerOrElement) {
    auto& plain = open("ab|c");
    EXPECT_EQ(inserter->caretBounds(), plain.withField(0, [](auto& field) { return field.bounds({1, 1}); }));

    open("ab|c", mannerWith([](Manner& m) { m.answersMarkers = true; }));
    EXPECT_TRUE(inserter->caretBounds());

    // At the start there is no character before the caret.
    auto& start = open("|abc");
    const auto frame = start.withField(0, [](auto& field) { return field.frame(); });
    EXPECT_EQ(inserter->caretBounds(), (Rect{frame.x + 4, frame.y + 4, 1, 20}));

    open("ab|c", mannerWith([](Manner& m) { m.reportsBounds = false; }));
    EXPECT_EQ(inserter->caretBounds(), std::nullopt);
}

TEST_F(FocusTest, ReadsWhatIsSelected) {
    EXPECT_EQ(inserter->selectedText(), std::nullopt);
    editor.setSelection({1, 3});
    EXPECT_EQ(inserter->selectedText(), "ell");
    auto& web = open("hello|", mannerWith([](Manner& m) {
                         m.reportsSelectedText = false;
                         m.answersMarkers = true;
                     }));
    web.setSelection({0, 2});
    EXPECT_EQ(inserter->selectedText(), "he");
}

TEST_F(FocusTest, KnowsThePageOfWebContentOnly) {
    inserter->cacheSourceFocusedElement();
    EXPECT_EQ(inserter->focusedPage(), (FocusedPage{FocusedPage::Place::unreadable, {}}));
    for (const auto& [address, host] :
         {std::pair{"https://www.example.com/a?b", "example.com"}, {"about:blank", ""}}) {
        open("x|", mannerWith([&](Manner& m) { m.webAddress = address; }));
        inserter->cacheSourceFocusedElement();
        EXPECT_EQ(inserter->focusedPage(), (FocusedPage{FocusedPage::Place::inside, host}));
    }
    auto& slow = open("x|", mannerWith([](Manner& m) { m.webAddress = "about:blank"; }));
    inserter->cacheSourceFocusedElement();
    slow.setHung(true);
    EXPECT_EQ(inserter->focusedPage().place, FocusedPage::Place::unanswered);
}

TEST(PageAddressTest, HasAHostOrNone) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://example.com", "example.com"},
        {"https://www.example.com:8080/path#x", "example.com"},
        {"http://user:pass@word@sub.example.com/", "sub.example.com"},
        {"http://[2001:db8::1]:80/", "2001:db8::1"},
        {"https://wwwexample.com", "wwwexample.com"},
        {"https://www./", ""},
        {"file:///home/x", ""},
        {"data:text/html,//www.example.com", ""},
        {"mailto:a@example.com", ""},
        {"https://exa mple.com", ""},
        {"1https://example.com", ""},
        {"", ""},
    };
    for (const auto& [address, host] : cases)
        EXPECT_EQ(pageHostOf(address), host) << address;
}

} // namespace
} // namespace glyma
