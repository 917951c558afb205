/*
 * Checks which strings count as a URL and how text is encoded for a query. Validity is a matter of
 * syntax: any well-formed scheme passes, and nothing is looked up or opened. The last expectation
 * joins the two halves, as encoded text put into a mailto link has to pass the validity check.
 */
#include "engine/QuillmereUrl.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(QuillmereUrl, AcceptsWhatFormsAUrl) {
    // The edges here are a scheme with digits or punctuation after its first letter, a scheme with
    // nothing behind it, and a bracketed IPv6 host with a port.
    for (const char* url : {"x-scheme.with-dots:a.b.c", "https://example.org/privacy",
                            "mailto:help@example.org?subject=Quillmere%20Support",
                            "file:///System/Applications/System%20Settings.app",
                            "a:", "h+t.t-p:x#frag", "https://[::1]:8080/a;b=c?d=e&f=g'(h)*!$,~"}) {
        EXPECT_TRUE(QuillmereUrl::isValidUrl(url)) << url;
    }
}

TEST(QuillmereUrl, RejectsWhatDoesNot) {
    // A percent sign needs two hexadecimal digits after it, so %, %2 and %zz all fail. Spaces,
    // control characters and letters outside ASCII must arrive already encoded.
    for (const std::string url : {"",
                                  ":",
                                  "no scheme",
                                  "1http://x",
                                  "ht tp://x",
                                  "https://exa mple.org",
                                  "mailto:a@b?subject=Quillmere Support",
                                  "https://x/%",
                                  "https://x/%2",
                                  "https://x/%zz",
                                  "https://x/\"quoted\"",
                                  "https://x/<a>",
                                  "https://x/\\",
                                  "https://x/{}",
                                  "https://x/|",
                                  "https://x/^",
                                  "https://x/`",
                                  "https://x/\t",
                                  "https://x/\n",
                                  "https://ex\u00E4mple.org",
                                  "relative/path"}) {
        EXPECT_FALSE(QuillmereUrl::isValidUrl(url)) << url;
    }
    // The length of 11 takes in the zero byte after the ten visible characters; without it the
    // string would end early and be a valid URL.
    EXPECT_FALSE(QuillmereUrl::isValidUrl(std::string("https://x/\0", 11)));
}

TEST(QuillmereUrl, PercentEncodesForAQuery) {
    EXPECT_EQ(QuillmereUrl::percentEncodeQuery("Quillmere Support"), "Quillmere%20Support");
    // The separators stay as they are, so the function suits a whole query; an ampersand inside a
    // single value would still split it.
    EXPECT_EQ(QuillmereUrl::percentEncodeQuery("a/b?c=d&e"), "a/b?c=d&e");
    EXPECT_EQ(QuillmereUrl::percentEncodeQuery("100% \"ok\" #1"), "100%25%20%22ok%22%20%231");
    // Each UTF-8 byte is escaped by itself: two characters of three bytes give six escapes.
    EXPECT_EQ(QuillmereUrl::percentEncodeQuery("支持"), "%E6%94%AF%E6%8C%81");
    EXPECT_TRUE(QuillmereUrl::isValidUrl("mailto:a@b?subject=" +
                                         QuillmereUrl::percentEncodeQuery("支持 & more")));
}

} // namespace
} // namespace quillmere
