#pragma once

// Names that neither the save dialog (new and save-as) nor the rename dialog sends to the
// server, with the message each one gets.
struct TRefusedName
{
    const char16_t *Name;
    const char16_t *Message;
};

inline constexpr TRefusedName RefusedFileNames[] = {
    {u"", u"File name is empty."},
    {u"  ", u"File name is empty."},
    {u"a\\b", u"Invalid file name."},
    {u"a/b", u"Invalid file name."},
    {u"a:b", u"Invalid file name."},
    {u"a*b", u"Invalid file name."},
    {u"a?b", u"Invalid file name."},
    {u"a\"b", u"Invalid file name."},
    {u"a<b", u"Invalid file name."},
    {u"a>b", u"Invalid file name."},
    {u"a|b", u"Invalid file name."},
    {u"a=b", u"Invalid file name."},
    {u"[a", u"Invalid file name."},
    {u"a]", u"Invalid file name."},
    {u"a\tb", u"Invalid file name."},
    {u"a\x01z", u"Invalid file name."},
    {u"a\x7Fz", u"Invalid file name."},
    {u"Plan\nNext", u"Invalid file name."},
    {u"Plan]\r\nDELETE FILE", u"Invalid file name."},
    {u"Plan\u2028Next", u"Invalid file name."},
    {u".", u"Invalid file name."},
    {u"..", u"Invalid file name."},
    {u" .. ", u"Invalid file name."},
    // 128 two-byte letters: 256 bytes in UTF-8, one more than file systems take.
    {u"éééééééééééééééééééééééééééééééé"
     u"éééééééééééééééééééééééééééééééé"
     u"éééééééééééééééééééééééééééééééé"
     u"éééééééééééééééééééééééééééééééé",
     u"Invalid file name."},
};
