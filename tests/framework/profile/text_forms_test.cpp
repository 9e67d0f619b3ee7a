// UTF-8 repair, the firstTime text form and the pass phrase setting.
#include "framework/profile/first_time.h"
#include "framework/profile/save_passphrase.h"
#include "framework/profile/utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace {

// ---------------------------------------------------------------- UTF-8

struct Utf8Case {
	const char* name;
	// Both texts are std::string, not char pointers, so a case can carry a NUL byte; NulKept
	// passes the length 3 explicitly for that reason.
	std::string in;
	std::string out;
	// GoogleTest finds this by argument-dependent lookup and prints the case name in place of raw
	// bytes.
	friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }
};

class Utf8Repair : public ::testing::TestWithParam<Utf8Case> {};

// U+FFFD in UTF-8, three bytes. As a literal it joins its neighbours at compile time: "a" R3 "z"
// is one string of five bytes.
#define R3 "\xEF\xBF\xBD"

// The number of marks depends on how far a sequence was valid. E2 82 is a proper start of a
// three-byte character, so the pair becomes one mark. In E0 80 80 the second byte may not follow
// E0, so each of the three bytes gets its own mark.
TEST_P(Utf8Repair, ReplacesEachMaximalBadSubpart) {
	const auto& c = GetParam();
	// Starts true so that a function which never writes the flag fails on the clean inputs.
	bool replaced = true;
	EXPECT_EQ(Tavik::ReplaceInvalidUtf8(c.in, &replaced), c.out);
	EXPECT_EQ(replaced, c.in != c.out);
}

// Some literals are split, as in "\x82" "A", because a hex escape swallows every hex digit after
// it and "\x82A" would be read as one escape. In TruncatedFourByteThenValid the cut-off F0 9F 98
// gives one mark and the valid C3 A9 after it must survive.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Repair,
    ::testing::Values(Utf8Case{"Ascii", "plain {\"a\":1}", "plain {\"a\":1}"},
                      Utf8Case{"WellFormedMultiByte", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
                               "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
                      Utf8Case{"StrayContinuation", "a\x80z", "a" R3 "z"},
                      Utf8Case{"InvalidLeadBytes", "\xC0\xC1\xF5\xFF", R3 R3 R3 R3},
                      Utf8Case{"OverlongSlash", "\xC0\xAF", R3 R3},
                      Utf8Case{"OverlongThreeByte", "\xE0\x80\x80", R3 R3 R3},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", R3 R3 R3},
                      Utf8Case{"AboveMaxCodePoint", "\xF4\x90\x80\x80", R3 R3 R3 R3},
                      Utf8Case{"TruncatedAtEnd", "ok\xE2\x82", "ok" R3},
                      Utf8Case{"TruncatedBeforeAscii", "\xE2\x82" "A", R3 "A"},
                      Utf8Case{"TruncatedFourByteThenValid", "\xF0\x9F\x98\xC3\xA9", R3 "\xC3\xA9"},
                      Utf8Case{"NulKept", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- firstTime

using namespace std::chrono;

TEST(FirstTime, WritesIsoUtcAndReadsItBack) {
	const sys_seconds when = sys_days{year{2024} / 6 / 11} + hours{8} + minutes{5} + seconds{9};
	// Fractions are cut, not rounded: 08:05:09.999 is written as :09.
	EXPECT_EQ(Tavik::FormatFirstTime(when + milliseconds{999}), "2024-06-11T08:05:09Z");
	EXPECT_EQ(Tavik::ParseFirstTime("2024-06-11T08:05:09Z"), when);
	const sys_seconds leap = sys_days{year{2024} / 2 / 29} + hours{23} + minutes{59} + seconds{59};
	EXPECT_EQ(Tavik::ParseFirstTime(Tavik::FormatFirstTime(leap)), leap);
	// A value-initialized sys_seconds counts zero seconds, which is the start of 1970.
	const sys_seconds epoch{};
	EXPECT_EQ(Tavik::FormatFirstTime(epoch), "1970-01-01T00:00:00Z");
}

struct BadTimeCase {
	const char* name;
	std::string text;
	friend void PrintTo(const BadTimeCase& c, std::ostream* os) { *os << c.name; }
};

class FirstTimeRejects : public ::testing::TestWithParam<BadTimeCase> {};

TEST_P(FirstTimeRejects, FallsBackToNow) {
	// A fixed time some 14 years after 1970. It makes the fallback exactly comparable and cannot
	// be mistaken for one of the dates in the table.
	const auto now = system_clock::time_point{} + hours{123456};
	EXPECT_FALSE(Tavik::ParseFirstTime(GetParam().text));
	EXPECT_EQ(Tavik::FirstOpenTimeOr(GetParam().text, now), now);
}

// The rows cover the shape of the text and the range of its values. The whole text must match, so
// one space after the Z is refused; the day must exist in that month and year, so 29 February
// fails for 2023; and second 60 is refused, leaving no room for leap seconds.
INSTANTIATE_TEST_SUITE_P(
    Texts, FirstTimeRejects,
    ::testing::Values(BadTimeCase{"Empty", ""}, BadTimeCase{"SpaceSeparator", "2024-06-11 08:05:09Z"},
                      BadTimeCase{"NoZone", "2024-06-11T08:05:09"}, BadTimeCase{"Offset", "2024-06-11T08:05:09+02:00"},
                      BadTimeCase{"CultureForm", "6/11/2024 8:05:09 AM"}, BadTimeCase{"DayFirstForm", "11.06.2024 08:05:09"},
                      BadTimeCase{"TrailingSpace", "2024-06-11T08:05:09Z "},
                      BadTimeCase{"Month13", "2024-13-01T00:00:00Z"}, BadTimeCase{"Month0", "2024-00-10T00:00:00Z"},
                      BadTimeCase{"April31", "2024-04-31T00:00:00Z"}, BadTimeCase{"Feb29NotLeap", "2023-02-29T00:00:00Z"},
                      BadTimeCase{"Hour24", "2024-06-11T24:00:00Z"}, BadTimeCase{"Minute60", "2024-06-11T08:60:00Z"},
                      BadTimeCase{"Second60", "2024-06-11T08:05:60Z"}, BadTimeCase{"SignInYear", "+024-06-11T08:05:09Z"},
                      BadTimeCase{"LowercaseT", "2024-06-11t08:05:09Z"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- pass phrase

class SavePassphrase : public ::testing::Test {
protected:
	// The variable may already be set in the shell that runs the tests, and it would hide the
	// build value.
	void SetUp() override { ::unsetenv(Tavik::kSavePassphraseEnv); }
	void TearDown() override {
		::unsetenv(Tavik::kSavePassphraseEnv);
		// The override outlives the fixture, so it has to be withdrawn here or the next test would
		// see it.
		Tavik::SetSavePassphraseOverride(std::nullopt);
	}
};

// Each refused text breaks one rule: three letters, digits before letters, then five digits.
TEST_F(SavePassphrase, BuildValueHasFourLettersAndFourDigits) {
	EXPECT_TRUE(Tavik::IsWellFormedSavePassphrase(Tavik::SavePassphrase()));
	EXPECT_FALSE(Tavik::IsWellFormedSavePassphrase("abc1234"));
	EXPECT_FALSE(Tavik::IsWellFormedSavePassphrase("1234abcd"));
	EXPECT_FALSE(Tavik::IsWellFormedSavePassphrase("abcd12345"));
}

TEST_F(SavePassphrase, OverrideBeatsEnvironmentWhichBeatsBuildValue) {
	// Read while neither the variable nor the override is set, so the last check can prove that
	// the lookup falls all the way back.
	const std::string built = Tavik::SavePassphrase();
	::setenv(Tavik::kSavePassphraseEnv, "Envv1111", 1);
	EXPECT_EQ(Tavik::SavePassphrase(), "Envv1111");
	Tavik::SetSavePassphraseOverride("Over2222");
	EXPECT_EQ(Tavik::SavePassphrase(), "Over2222");
	Tavik::SetSavePassphraseOverride("");  // empty: no override
	EXPECT_EQ(Tavik::SavePassphrase(), "Envv1111");
	::setenv(Tavik::kSavePassphraseEnv, "", 1);  // empty: ignored
	EXPECT_EQ(Tavik::SavePassphrase(), built);
}

}  // namespace
