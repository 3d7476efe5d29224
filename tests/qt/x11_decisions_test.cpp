/*
 * Checks the decisions taken on X11 events and input masks without a server: events are built in
 * memory and handed straight to the functions under test. Most tests walk a table of cases, with a
 * trace naming the one that failed. The event builders at the top supply both the event filters
 * and the tests of StraightMoves, the one object here that carries state from call to call. For it
 * the order of calls matters: moves are first recorded as sent, then matched against the configure
 * events that follow.
 */
#include "qt/x11/x11_decisions.h"

#include <gtest/gtest.h>
#include <xcb/xinput.h>

#include <cstring>
#include <optional>
#include <vector>

namespace zumetra::qt {
namespace {

// Made-up ids that need only differ from each other and from the special values XCB_NONE and
// XCB_INPUT_FOCUS_POINTER_ROOT, since no server ever sees them.
constexpr xcb_window_t kRoot = 0x100;
constexpr xcb_window_t kSelf = 0x200;
constexpr xcb_window_t kOther = 0x300;
// The high bit of the type marks an event another client sent.
constexpr std::uint8_t kSent = 0x80;

// A made-up event as the server sends it: 32 bytes, whatever its kind.
template <class Event>
xcb_generic_event_t Generic(const Event& specific) {
    static_assert(sizeof(Event) <= sizeof(xcb_generic_event_t));
    xcb_generic_event_t event{};
    // Copying the bytes avoids reading one struct through a pointer to another. Whatever the
    // specific event doesn't fill stays zero.
    std::memcpy(&event, &specific, sizeof specific);
    return event;
}

// The events that name the window told, then the window concerned, as a MapNotify does.
xcb_generic_event_t Notify(std::uint8_t type, xcb_window_t told, xcb_window_t window) {
    // This layout also serves types whose fields differ. In a property, expose, focus or client
    // message event, `told` lands on the window field and `window` on bytes with another meaning.
    xcb_map_notify_event_t notify{};
    notify.response_type = type;
    notify.event = told;
    notify.window = window;
    return Generic(notify);
}

// The default 40x30 equals the size the StraightMoves tests expect, so a case that leaves it out
// differs in place alone.
xcb_generic_event_t Configure(xcb_window_t told, xcb_window_t window, std::int16_t x,
                              std::int16_t y, std::uint16_t width = 40, std::uint16_t height = 30) {
    xcb_configure_notify_event_t configure{};
    configure.response_type = XCB_CONFIGURE_NOTIFY;
    configure.event = told;
    configure.window = window;
    configure.x = x;
    configure.y = y;
    configure.width = width;
    configure.height = height;
    return Generic(configure);
}

TEST(X11DecisionsTest, RestackingFollowsWhatCanCoverTheWindow) {
    struct Case {
        const char* what;
        xcb_generic_event_t event;
        bool keptBelow;
        bool expected;
    };
    xcb_circulate_notify_event_t circulate{};
    circulate.response_type = XCB_CIRCULATE_NOTIFY;
    circulate.event = kRoot;
    circulate.window = kOther;
    // What counts is a change among the root's children that can alter what lies on top: a window
    // just created is still unmapped, and one told to a frame is no child of the root. The
    // window's own move counts only if it is kept below another of ours.
    const Case cases[] = {
        {"another window restacked", Configure(kRoot, kOther, 0, 0), false, true},
        {"its own move", Configure(kRoot, kSelf, 0, 0), false, false},
        {"its own move, kept below ours", Configure(kRoot, kSelf, 0, 0), true, true},
        {"its own news on itself", Configure(kSelf, kSelf, 0, 0), false, false},
        {"a window mapped", Notify(XCB_MAP_NOTIFY, kRoot, kOther), false, true},
        {"a map sent by a client", Notify(XCB_MAP_NOTIFY | kSent, kRoot, kOther), false, true},
        {"a window unmapped", Notify(XCB_UNMAP_NOTIFY, kRoot, kOther), false, true},
        {"a window circulated", Generic(circulate), false, true},
        {"a map inside a frame", Notify(XCB_MAP_NOTIFY, kOther, kOther + 1), false, false},
        {"a window made, still unmapped", Notify(XCB_CREATE_NOTIFY, kRoot, kOther), false, false},
        {"a window destroyed", Notify(XCB_DESTROY_NOTIFY, kRoot, kOther), false, false},
        {"a property", Notify(XCB_PROPERTY_NOTIFY, kRoot, kOther), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is a callable, not a value, so MayRestack itself decides whether to
        // ask. The two cases of its own move differ in nothing but this answer.
        EXPECT_EQ(MayRestack(c.event, kRoot, kSelf, [&] { return c.keptBelow; }), c.expected);
    }
}

TEST(X11DecisionsTest, OnlyNewsOfTheRootsChildrenIsKeptFromQt) {
    for (std::uint8_t type :
         {XCB_CREATE_NOTIFY, XCB_DESTROY_NOTIFY, XCB_UNMAP_NOTIFY, XCB_MAP_NOTIFY,
          XCB_REPARENT_NOTIFY, XCB_CONFIGURE_NOTIFY, XCB_GRAVITY_NOTIFY, XCB_CIRCULATE_NOTIFY}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_TRUE(OfRootsChild(Notify(type, kRoot, kOther), kRoot));
        // The high bit has to be masked off before the type is compared: a sent MapNotify arrives
        // as 19 + 128 = 147.
        EXPECT_TRUE(OfRootsChild(Notify(type | kSent, kRoot, kOther), kRoot));
        // The root's own change (a new screen size) and news of other windows reach Qt.
        EXPECT_FALSE(OfRootsChild(Notify(type, kRoot, kRoot), kRoot));
        EXPECT_FALSE(OfRootsChild(Notify(type, kSelf, kSelf), kRoot));
    }
    for (std::uint8_t type : {XCB_PROPERTY_NOTIFY, XCB_EXPOSE, XCB_FOCUS_IN, XCB_CLIENT_MESSAGE}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Told and window are the same as in the accepted events above, so the type alone must
        // turn these away.
        EXPECT_FALSE(OfRootsChild(Notify(type, kRoot, kOther), kRoot));
    }
}

// A device's header word, as the server lists it.
std::uint32_t Header(std::uint16_t device, std::uint16_t maskWords) {
    const xcb_input_event_mask_t header{device, maskWords};
    std::uint32_t word;
    std::memcpy(&word, &header, sizeof word);
    return word;
}

TEST(X11DecisionsTest, ADragsInputChoiceLosesOnlyMotion) {
    constexpr std::uint32_t motion = XCB_INPUT_XI_EVENT_MASK_MOTION;
    constexpr std::uint32_t press = XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS;
    constexpr std::uint32_t release = XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE;
    constexpr std::uint32_t enter = XCB_INPUT_XI_EVENT_MASK_ENTER;
    struct Case {
        const char* what;
        std::vector<std::uint32_t> words;
        std::uint16_t devices;
        std::vector<std::uint32_t> expected;
    };
    // Each list is a run of header words, each followed by as many mask words as it announces.
    // Motion is cleared in a device's first mask word only: device 3 keeps the bit in its second
    // word, where it belongs to another event. A length of 0 means the next header follows at
    // once. The last three cases announce more than the list holds, and the walk must stop at its
    // end.
    const Case cases[] = {
        {"one device",
         {Header(2, 1), press | release | motion},
         1,
         {Header(2, 1), press | release}},
        {"two devices, the second with a longer mask",
         {Header(2, 1), motion | enter, Header(3, 2), motion | press, motion},
         2,
         {Header(2, 1), enter, Header(3, 2), press, motion}},
        {"a device with no mask before one with",
         {Header(4, 0), Header(5, 1), motion},
         2,
         {Header(4, 0), Header(5, 1), 0}},
        {"no motion chosen", {Header(2, 1), press}, 1, {Header(2, 1), press}},
        {"no device", {}, 0, {}},
        {"fewer words than devices", {Header(2, 1), motion}, 3, {Header(2, 1), 0}},
        {"a mask cut short", {Header(2, 1)}, 1, {Header(2, 1)}},
        {"a mask longer than the words",
         {Header(2, 9), motion, press},
         2,
         {Header(2, 9), 0, press}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WithoutMotion(c.words, c.devices), c.expected);
    }
}

TEST(X11DecisionsTest, NoWindowAndThePointerRootAreTheSameFocus) {
    struct Case {
        xcb_window_t one;
        xcb_window_t other;
        bool same;
    };
    // The two constants differ in value, 0 and 1, so plain equality would call them different; the
    // first two cases try them both ways round.
    const Case cases[] = {
        {XCB_NONE, XCB_INPUT_FOCUS_POINTER_ROOT, true},
        {XCB_INPUT_FOCUS_POINTER_ROOT, XCB_NONE, true},
        {XCB_NONE, XCB_NONE, true},
        {kOther, kOther, true},
        {kOther, XCB_NONE, false},
        {XCB_INPUT_FOCUS_POINTER_ROOT, kOther, false},
        {kOther, kSelf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.one << " and " << c.other);
        EXPECT_EQ(SameFocus(c.one, c.other), c.same);
    }
}

TEST(X11DecisionsTest, OnlyTheWheelsButtonsAreTheWheel) {
    // Runs past both ends of the range 4 to 7, so a bound off by one shows up.
    for (std::uint32_t button = 0; button <= 9; ++button) {
        SCOPED_TRACE(button);
        EXPECT_EQ(IsWheel(button), button >= 4 && button <= 7);
    }
}

TEST(X11DecisionsTest, TheUndrawnCornerIsFoundInTurn) {
    const QSize size(10, 8);
    const QRegion all(0, 0, 10, 8);
    struct Case {
        const char* what;
        QRegion drawn;
        std::optional<QPoint> expected;
    };
    // For 10x8 the corners are (0,0), (9,0), (0,7) and (9,7). With column 9 left free both right
    // corners are undrawn, and the upper one wins. A region with nothing drawn gives no corner,
    // though all four are free.
    const Case cases[] = {
        {"nothing drawn", QRegion(), std::nullopt},
        {"everything drawn", all, std::nullopt},
        {"the ruler's corner at the bottom right", QRegion(5, 4, 5, 4), QPoint(0, 0)},
        {"the top left drawn", all - QRegion(9, 0, 1, 8), QPoint(9, 0)},
        {"only the bottom left free", all - QRegion(0, 7, 1, 1), QPoint(0, 7)},
        {"only the bottom right free", all - QRegion(9, 7, 1, 1), QPoint(9, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UndrawnCorner(c.drawn, size), c.expected);
    }
}

TEST(X11DecisionsTest, OnlyTheNewsOfOwnMovesInTheirOrderIsHeard) {
    const QSize size(40, 30);
    StraightMoves moves;
    EXPECT_FALSE(moves.IsNewsOfOwn(Configure(kSelf, kSelf, 10, 20), kSelf, size))
        << "nothing was sent";

    moves.Sent({10, 20});
    moves.Sent({30, 40});
    // News of other windows, or of ours on the root, and other events pass and keep the wait.
    EXPECT_FALSE(moves.IsNewsOfOwn(Configure(kRoot, kSelf, 10, 20), kSelf, size));
    EXPECT_FALSE(moves.IsNewsOfOwn(Configure(kOther, kOther, 10, 20), kSelf, size));
    EXPECT_FALSE(moves.IsNewsOfOwn(Notify(XCB_MAP_NOTIFY, kSelf, kSelf), kSelf, size));
    // Still recognised after the three events above, which shows that they left the queue of sent
    // moves alone.
    EXPECT_TRUE(moves.IsNewsOfOwn(Configure(kSelf, kSelf, 10, 20), kSelf, size));
    EXPECT_TRUE(moves.IsNewsOfOwn(Configure(kSelf, kSelf, 30, 40), kSelf, size));
    EXPECT_FALSE(moves.Awaited());
    EXPECT_FALSE(moves.IsNewsOfOwn(Configure(kSelf, kSelf, 30, 40), kSelf, size))
        << "every move was heard of";
}

TEST(X11DecisionsTest, AnyOtherConfigurationOfTheWindowEndsTheWait) {
    const QSize size(40, 30);
    struct Case {
        const char* what;
        xcb_generic_event_t event;
    };
    // Each differs from the first move awaited, 10,20 at 40x30: by one pixel in x, by being the
    // second move, or by a width of 41.
    const Case cases[] = {
        {"another place", Configure(kSelf, kSelf, 11, 20)},
        {"the later move first", Configure(kSelf, kSelf, 30, 40)},
        {"another size", Configure(kSelf, kSelf, 10, 20, 41, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case, because a mismatch empties the wait.
        StraightMoves moves;
        moves.Sent({10, 20});
        moves.Sent({30, 40});
        EXPECT_FALSE(moves.IsNewsOfOwn(c.event, kSelf, size));
        EXPECT_FALSE(moves.Awaited());
        // Even the exact news of the first move is no longer taken as our own once the wait has
        // ended.
        EXPECT_FALSE(moves.IsNewsOfOwn(Configure(kSelf, kSelf, 10, 20), kSelf, size));
    }
}

}  // namespace
}  // namespace zumetra::qt
