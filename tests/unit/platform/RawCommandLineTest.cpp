#include <gtest/gtest.h>

#include <wx/cmdline.h>

#include <clocale>
#include <string>

#include "platform/RawCommandLine.h"

// Whatever the locale makes of text, the file named on the command line comes through the toolkit's
// parser as the bytes the system gave: ASCII, UTF-8, and bytes that are no text at all.
TEST(RawCommandLine, AFileNameComesThroughTheToolkitAsTheSystemsBytes)
{
    const std::string names[] = {"Settings.vlbx", "Mischpult-\xc3\xa4\xc3\xb6\xc3\xbc.vlbx", "Mix-\xff\xfe.vlbx"};
    for (const char* locale : {"C", "C.UTF-8"}) {
        ASSERT_TRUE(setlocale(LC_ALL, locale)) << locale;
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(locale) + " " + name);
            std::string program = "VelbrinControl", file = name;
            char* argv[] = {program.data(), file.data(), nullptr};
            RawCommandLine::Take(2, argv);
            EXPECT_EQ(argv[0], program.data());
            wxCmdLineParser parser(2, argv);
            parser.AddParam("filename", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
            ASSERT_EQ(parser.Parse(false), 0);
            ASSERT_EQ(parser.GetParamCount(), 1u);
            EXPECT_EQ(RawCommandLine::Original(std::string(parser.GetParam(0).utf8_str())), name);
        }
    }
    setlocale(LC_ALL, "C");
}
