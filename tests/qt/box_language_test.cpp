// The boxes' buttons speak the player's language: box_words run under each
// locale, with nothing else in its environment choosing a language.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string ButtonWords(const std::string& locale)
{
    std::string command = "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=" + locale + " '" BOX_WORDS "'";
    std::string words;
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return "popen failed";
    char line[256];
    while (std::fgets(line, sizeof line, output))
        words += line;
    int status = pclose(output);
    if (status != 0)
        words += "exit status " + std::to_string(status);
    return words;
}

TEST(BoxLanguageTest, ButtonsFollowTheLocale)
{
    struct Case {
        const char* locale;
        const char* words;
    } cases[] = {
        {"ja_JP.UTF-8", "OK\nキャンセル\n"},
        {"C", "OK\nCancel\n"},
        {"de_DE.UTF-8", "OK\nAbbrechen\n"},
        // No translation of Qt's for Swahili: its English words.
        {"sw_KE.UTF-8", "OK\nCancel\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ButtonWords(c.locale), c.words) << c.locale;
}

}  // namespace
