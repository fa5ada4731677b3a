#include "UtilInput.h"

using namespace Qt::StringLiterals;

QString EscapeInputText(const QString &text)
{
    QString result = text;
    result.replace(u'\t', u"&#9;"_s);
    // Twice, so that a CR LF pair becomes one reference before the single breaks are replaced.
    result.replace(u"\r\n"_s, u"&#10;"_s);
    result.replace(u"\r\n"_s, u"&#10;"_s);
    result.replace(u'\n', u"&#10;"_s);
    result.replace(u'\r', u"&#13;"_s);
    result.replace(u'=', u"&#61;"_s);
    result.replace(u'[', u"&#91;"_s);
    result.replace(u']', u"&#93;"_s);
    return result;
}
