// Icon path strings (a subset of SVG path data) and the interface font.
#include "view/controls/pane_icon.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>

namespace qd::view {
namespace {

bool isSeparator(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= 9 && u <= 13) || u == ' ' || u == ',' || u == 0x85 || u == 0xA0)
        return true;
    return u > 127 && c.isSpace();
}

bool isLetter(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return true;
    return u > 127 && c.isLetter();
}

bool isDigit(QChar c)
{
    return (c.unicode() >= '0' && c.unicode() <= '9') || (c.unicode() > 127 && c.isDigit());
}

class PathReader
{
public:
    explicit PathReader(const QString& text) : text_(text) {}

    void skipSeparators()
    {
        while (pos_ < text_.size() && isSeparator(text_[pos_]))
            ++pos_;
    }
    bool atEnd()
    {
        skipSeparators();
        return pos_ >= text_.size();
    }
    QChar peek() const { return text_[pos_]; }
    QChar take() { return text_[pos_++]; }

    // An optional sign, then digits with at most one point; no exponent. A
    // missing number reads as 0 and consumes nothing.
    double number()
    {
        skipSeparators();
        const int start = pos_;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-'))
            ++pos_;
        bool dot = false;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_];
            if (isDigit(c)) {
                ++pos_;
            } else if (c == '.' && !dot) {
                dot = true;
                ++pos_;
            } else {
                break;
            }
        }
        // Non-ASCII digits are read by their decimal value.
        QString run;
        for (int i = start; i < pos_; ++i) {
            const QChar c = text_[i];
            run += (c.unicode() > 127 && c.isDigit()) ? QChar('0' + c.digitValue()) : c;
        }
        bool ok = false;
        const double v = run.toDouble(&ok);
        return ok ? v : 0.0;
    }

private:
    const QString& text_;
    int pos_ = 0;
};

} // namespace

QPainterPath parseIconPath(const QString& text)
{
    QPainterPath path;
    PathReader r(text);
    QPointF current, start, lastControl;
    QChar last; // null: no command yet
    while (!r.atEnd()) {
        QChar cmd;
        if (isLetter(r.peek())) {
            cmd = r.take();
        } else {
            // A number repeats the last command; a subpath closed last takes
            // none, and a character that starts no number ends the path.
            const QChar c = r.peek();
            if (!isDigit(c) && c != '+' && c != '-' && c != '.')
                break;
            if (last.isNull() || last == 'Z' || last == 'z')
                break;
            cmd = last;
        }
        const bool relative = cmd.isLower();
        const QPointF o = relative ? current : QPointF();
        const QChar upper = cmd.toUpper();
        QChar remembered = cmd;
        if (upper == 'M') {
            const double x = r.number(), y = r.number();
            current = o + QPointF(x, y);
            path.moveTo(current);
            start = current;
            remembered = relative ? QChar('l') : QChar('L');
        } else if (upper == 'L') {
            const double x = r.number(), y = r.number();
            current = o + QPointF(x, y);
            path.lineTo(current);
        } else if (upper == 'H') {
            const double x = r.number();
            current.setX(relative ? current.x() + x : x);
            path.lineTo(current);
        } else if (upper == 'V') {
            const double y = r.number();
            current.setY(relative ? current.y() + y : y);
            path.lineTo(current);
        } else if (upper == 'C') {
            double v[6];
            for (double& x : v)
                x = r.number();
            const QPointF c1 = o + QPointF(v[0], v[1]), c2 = o + QPointF(v[2], v[3]),
                          end = o + QPointF(v[4], v[5]);
            path.cubicTo(c1, c2, end);
            lastControl = c2;
            current = end;
        } else if (upper == 'S') {
            double v[4];
            for (double& x : v)
                x = r.number();
            const QChar prev = last.toUpper();
            const QPointF c1 = (prev == 'C' || prev == 'S') ? 2 * current - lastControl : current;
            const QPointF c2 = o + QPointF(v[0], v[1]), end = o + QPointF(v[2], v[3]);
            path.cubicTo(c1, c2, end);
            lastControl = c2;
            current = end;
        } else if (upper == 'Z') {
            path.closeSubpath();
            current = start;
        } else {
            break; // Q, T, A and anything else end the path
        }
        last = remembered;
    }
    return path;
}

void strokeIconPath(const IconContext& context, const char* latin1Path, double penWidth, double opacity)
{
    if (!context.painter || !latin1Path)
        return;
    QColor c = context.colour;
    c.setAlphaF(std::clamp(c.alphaF() * opacity, 0.0, 1.0));
    context.painter->strokePath(parseIconPath(QString::fromLatin1(latin1Path)),
                                QPen(c, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void fillIconPath(const IconContext& context, const char* latin1Path)
{
    if (!context.painter || !latin1Path)
        return;
    context.painter->fillPath(parseIconPath(QString::fromLatin1(latin1Path)), QBrush(context.colour));
}

QString interRegularFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fontes/Inter-Regular.ttf"));
        if (id < 0)
            return QString();
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

} // namespace qd::view
