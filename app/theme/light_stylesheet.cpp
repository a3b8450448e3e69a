// Rewrites dark style-sheet text into its light form by byte scanning, so
// that selectors, comments, spacing and unchanged colours survive exactly.
#include "app/theme/light_stylesheet.h"

#include "dicom/text/ascii_text.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>

namespace qd::ui {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
// The light counterpart of #3a3a3a: translucent colours are judged as if
// painted over it, and text of a rule without a fill is judged against it.
constexpr Rgb kPanelGrey{166, 173, 180};
// The light counterpart of #171717 and #212121 (fields).
constexpr Rgb kFieldLight{190, 195, 201};

bool containsText(const std::string& haystack, const char* needle)
{
    return haystack.find(needle) != std::string::npos;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isWordChar(char c)
{
    return isLetter(c) || isDigit(c) || c == '-' || c == '_';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLineProperty(const std::string& name)
{
    return name.rfind("border", 0) == 0 || name == "gridline-color" || name == "outline-color" ||
           name == "outline";
}

Rgb panelBlend(Rgb c, double alpha)
{
    const double a = std::clamp(alpha, 0.0, 1.0);
    auto mix = [a](std::uint8_t channel, double panel) {
        return roundChannel(channel * a + (1.0 - a) * panel);
    };
    return Rgb{mix(c.r, kPanelGrey.r), mix(c.g, kPanelGrey.g), mix(c.b, kPanelGrey.b)};
}

// Red, green or blue of an rgb()/rgba() argument: at most three digits, read
// left to right; a '.' after a digit ends the number, anything else is skipped.
std::uint8_t readChannel(const std::string& part)
{
    int value = 0;
    int digits = 0;
    for (char c : part) {
        if (isDigit(c)) {
            if (digits == 3)
                break;
            value = value * 10 + (c - '0');
            ++digits;
        } else if (c == '.' && digits > 0) {
            break;
        }
    }
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

double readAlpha(const std::string& written)
{
    std::string part;
    for (char c : written) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
            part += c;
    }
    if (part.empty())
        return 1.0;
    const std::size_t point = part.find('.');
    if (point != std::string::npos) {
        double whole = 0.0;
        for (std::size_t i = 0; i < std::min<std::size_t>(point, 3); ++i) {
            if (isDigit(part[i]))
                whole = whole * 10.0 + (part[i] - '0');
        }
        double fraction = 0.0;
        double scale = 0.1;
        for (std::size_t i = point + 1; i < part.size() && i <= point + 6; ++i) {
            if (isDigit(part[i])) {
                fraction += (part[i] - '0') * scale;
                scale /= 10.0;
            }
        }
        return std::min(whole + fraction, 1.0);
    }
    int value = 0;
    int digits = 0;
    for (char c : part) {
        if (isDigit(c) && digits < 3) {
            value = value * 10 + (c - '0');
            ++digits;
        }
    }
    if (value < 2)
        return value;
    return std::min(value, 255) / 255.0;
}

std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

bool sameRgb(Rgb a, Rgb b)
{
    return a == b;
}

// Replaces, in value, every token whose colour the mapping changes.
// Returns true when anything was replaced.
bool rewriteValue(const std::string& value, const std::function<Rgb(const ColourToken&)>& map,
                  std::string& out)
{
    const std::vector<ColourToken> tokens = findColourTokens(value);
    out.clear();
    std::size_t copied = 0;
    bool changed = false;
    for (const ColourToken& token : tokens) {
        const Rgb mapped = map(token);
        if (sameRgb(mapped, token.rgb))
            continue;
        out.append(value, copied, token.begin - copied);
        out += formatColour(token, mapped);
        copied = token.end;
        changed = true;
    }
    out.append(value, copied, std::string::npos);
    return changed;
}

// Rebuilds body with the values of the given declarations rewritten.
std::string rewriteBody(const std::string& body, const std::vector<CssDeclaration>& declarations,
                        const std::function<std::optional<std::string>(const CssDeclaration&)>& rewrite)
{
    std::string out;
    out.reserve(body.size() + 16);
    std::size_t copied = 0;
    for (const CssDeclaration& d : declarations) {
        const std::optional<std::string> value = rewrite(d);
        if (!value)
            continue;
        out.append(body, copied, d.valueBegin - copied);
        out += *value;
        copied = d.valueEnd;
    }
    out.append(body, copied, std::string::npos);
    return out;
}

// The least darkening of c for which white keeps 4.5:1 against c painted
// with alpha over the panel grey.
Rgb darkenUnderWhiteText(Rgb c, double alpha)
{
    double lo = 0.0;
    double hi = 1.0;
    Rgb best = kBlack;
    for (int step = 0; step < 24; ++step) {
        const double t = (lo + hi) * 0.5;
        const Rgb candidate{roundChannel(c.r * t), roundChannel(c.g * t), roundChannel(c.b * t)};
        if (contrastRatio(kWhite, panelBlend(candidate, alpha)) >= 4.5) {
            best = candidate;
            lo = t;
        } else {
            hi = t;
        }
    }
    return best;
}

struct FillContext
{
    bool hasGradient = false;
    bool selectionLike = false;
    bool emphasised = false;
};

Rgb lightFill(const FillContext& ctx, Rgb c, double a)
{
    const double l = relativeLuminance(c);
    const bool coloured = !isNearGrey(c);
    if (a >= 0.999) {
        if (ctx.selectionLike && c != kBlack && coloured) {
            const Rgb readable = l < 0.08 ? c : ensureContrast(c, kWhite, 4.5);
            return ensureContrast(readable, kFieldLight, 3.0);
        }
        if (ctx.emphasised && ctx.hasGradient && c != kBlack && coloured)
            return l < 0.08 ? c : lightCounterpart(c, true);
        return lightCounterpart(c, ctx.hasGradient);
    }
    if (l > 0.6)
        return a < 0.5 ? kBlack : c; // a faint white wash becomes a faint black one
    if (a < 0.5)
        return c;
    if (!coloured)
        return lightCounterpart(c, ctx.hasGradient);
    if (contrastRatio(kWhite, panelBlend(c, a)) >= 4.5) {
        if (ctx.emphasised)
            return c;
        return l < 0.08 ? lightCounterpart(c, ctx.hasGradient) : c;
    }
    return ctx.emphasised ? darkenUnderWhiteText(c, a) : c;
}

Rgb lightLine(Rgb c, double a)
{
    if (a >= 0.999)
        return lightLineColor(c);
    return relativeLuminance(c) > 0.6 ? kBlack : c;
}

Rgb lightText(Rgb c, double a, Rgb background, double target)
{
    const bool lightBackground = relativeLuminance(background) > 0.4;
    if (a >= 0.999)
        return lightBackground ? lightTextColor(c, background, target)
                               : ensureContrast(c, background, target);
    if (lightBackground && relativeLuminance(c) > 0.3)
        return lightTextColor(c, background, 0.0);
    return c;
}

} // namespace

std::vector<CssRule> splitRules(const std::string& sheet)
{
    std::vector<CssRule> rules;
    std::size_t pos = 0;
    while (pos < sheet.size()) {
        const std::size_t open = sheet.find('{', pos);
        if (open == std::string::npos)
            break;
        const std::size_t close = sheet.find('}', open);
        if (close == std::string::npos)
            break;
        rules.push_back(
            CssRule{sheet.substr(pos, open - pos), sheet.substr(open + 1, close - open - 1), open, close});
        pos = close + 1;
    }
    return rules;
}

std::vector<CssDeclaration> parseDeclarations(const std::string& body)
{
    std::vector<CssDeclaration> declarations;
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i <= body.size(); ++i) {
        const bool atEnd = i == body.size();
        const char c = atEnd ? ';' : body[i];
        if (!atEnd && c == '(') {
            ++depth;
            continue;
        }
        if (!atEnd && c == ')') {
            depth = std::max(0, depth - 1);
            continue;
        }
        if (c != ';' || depth != 0)
            continue;
        const std::size_t colon = body.find(':', start);
        if (colon != std::string::npos && colon < i) {
            declarations.push_back(CssDeclaration{
                qd::dicom::toAsciiLower(qd::dicom::trimAscii(body.substr(start, colon - start))), colon + 1,
                i});
        }
        start = i + 1;
        depth = 0;
    }
    return declarations;
}

bool isBackgroundProperty(const std::string& name)
{
    return name == "background" || name == "background-color" || name == "alternate-background-color" ||
           name == "selection-background-color";
}

std::vector<std::string> selectorKeys(const std::string& selector)
{
    std::vector<std::string> keys;
    for (const std::string& piece : splitAtCommas(selector)) {
        std::string key(qd::dicom::trimAscii(piece));
        const std::size_t colon = key.find(':');
        if (colon != std::string::npos)
            key = std::string(qd::dicom::trimAscii(key.substr(0, colon)));
        if (!key.empty())
            keys.push_back(key);
    }
    return keys;
}

bool protectsToolGradient(const CssRule& rule)
{
    const std::string selector = qd::dicom::toAsciiLower(rule.selector);
    if (!containsText(selector, "qtoolbutton") && !containsText(selector, "qtoolbar"))
        return false;
    for (const CssDeclaration& d : parseDeclarations(rule.body)) {
        if (isBackgroundProperty(d.name) &&
            containsText(qd::dicom::toAsciiLower(rule.body.substr(d.valueBegin, d.valueEnd - d.valueBegin)),
                         "gradient"))
            return true;
    }
    return false;
}

std::vector<ColourToken> findColourTokens(const std::string& value)
{
    std::vector<ColourToken> tokens;
    const std::size_t n = value.size();
    std::size_t q = 0;
    while (q < n) {
        const char c = value[q];
        if (c == '#') {
            std::size_t j = q + 1;
            while (j < n && hexValue(value[j]) >= 0)
                ++j;
            const std::size_t digits = j - q - 1;
            if ((digits == 3 || digits == 6 || digits == 8) && (j == n || !isWordChar(value[j]))) {
                ColourToken t;
                t.begin = q;
                t.end = j;
                auto byteAt = [&](std::size_t i) {
                    return static_cast<std::uint8_t>(hexValue(value[i]) * 16 + hexValue(value[i + 1]));
                };
                if (digits == 3) {
                    t.rgb = Rgb{static_cast<std::uint8_t>(hexValue(value[q + 1]) * 17),
                                static_cast<std::uint8_t>(hexValue(value[q + 2]) * 17),
                                static_cast<std::uint8_t>(hexValue(value[q + 3]) * 17)};
                } else if (digits == 6) {
                    t.rgb = Rgb{byteAt(q + 1), byteAt(q + 3), byteAt(q + 5)};
                } else {
                    t.hasAlphaByte = true;
                    t.alphaByte = byteAt(q + 1);
                    t.alpha = t.alphaByte / 255.0;
                    t.rgb = Rgb{byteAt(q + 3), byteAt(q + 5), byteAt(q + 7)};
                }
                tokens.push_back(t);
            }
            q = j;
            continue;
        }
        const bool functionStart = value.compare(q, 4, "rgb(") == 0 || value.compare(q, 5, "rgba(") == 0;
        if (functionStart && (q == 0 || !isWordChar(value[q - 1]))) {
            const std::size_t open = value.find('(', q);
            const std::size_t close = value.find(')', q);
            if (open != std::string::npos && close != std::string::npos) {
                const std::vector<std::string> parts =
                    splitAtCommas(value.substr(open + 1, close - open - 1));
                if (parts.size() >= 3) {
                    ColourToken t;
                    t.begin = q;
                    t.end = close + 1;
                    t.functional = true;
                    t.rgb = Rgb{readChannel(parts[0]), readChannel(parts[1]), readChannel(parts[2])};
                    if (parts.size() >= 4) {
                        t.alpha = readAlpha(parts[3]);
                        t.alphaText = parts[3];
                    } else {
                        t.alphaText = "255";
                    }
                    tokens.push_back(t);
                }
                q = close + 1;
                continue;
            }
        }
        if (isLetter(c)) {
            if (q > 0 && isWordChar(value[q - 1])) {
                ++q;
                continue;
            }
            std::size_t j = q;
            while (j < n && isWordChar(value[j]))
                ++j;
            const std::string word = qd::dicom::toAsciiLower(value.substr(q, j - q));
            if (word == "white" || word == "black") {
                ColourToken t;
                t.begin = q;
                t.end = j;
                t.rgb = word == "white" ? kWhite : kBlack;
                tokens.push_back(t);
            }
            q = j;
            continue;
        }
        ++q;
    }
    return tokens;
}

std::string formatColour(const ColourToken& token, Rgb colour)
{
    char buffer[16];
    if (token.hasAlphaByte) {
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", token.alphaByte, colour.r, colour.g,
                      colour.b);
        return buffer;
    }
    if (token.functional) {
        return "rgba(" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
               std::to_string(colour.b) + "," + token.alphaText + ")";
    }
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return buffer;
}

std::string rewriteDeclarations(const std::string& selector, const std::string& body, bool keep)
{
    if (keep)
        return body;
    const std::vector<CssDeclaration> declarations = parseDeclarations(body);
    const bool hasColor = std::any_of(declarations.begin(), declarations.end(),
                                      [](const CssDeclaration& d) { return d.name == "color"; });
    const std::string lowerSelector = qd::dicom::toAsciiLower(selector);
    const bool selectedRule = containsText(lowerSelector, ":selected");
    const bool separatorRule =
        containsText(lowerSelector, "separator") || containsText(lowerSelector, "separador");
    const bool disabledRule = containsText(selector, ":disabled");

    std::optional<Rgb> ruleBackground;
    std::optional<Rgb> selectionBackground;

    // Pass A: fills and lines.
    const std::string afterFills = rewriteBody(body, declarations, [&](const CssDeclaration& d) {
        const bool plainFill = d.name == "background" || d.name == "background-color";
        const bool asLine = isLineProperty(d.name) || (separatorRule && plainFill);
        const bool asFill = !asLine && isBackgroundProperty(d.name);
        if (!asLine && !asFill)
            return std::optional<std::string>();
        const std::string value = body.substr(d.valueBegin, d.valueEnd - d.valueBegin);
        FillContext ctx;
        const bool isSelectionFill = d.name == "selection-background-color";
        ctx.hasGradient = asFill && containsText(qd::dicom::toAsciiLower(value), "gradient");
        ctx.selectionLike = isSelectionFill || selectedRule;
        ctx.emphasised = hasColor || isSelectionFill;
        std::string out;
        const bool changed = rewriteValue(
            value,
            [&](const ColourToken& t) {
                if (asLine)
                    return lightLine(t.rgb, t.alpha);
                const Rgb mapped = lightFill(ctx, t.rgb, t.alpha);
                // The first fill of the rule (a gradient's first stop included)
                // is what the rule's text is judged against.
                if (plainFill && !ruleBackground)
                    ruleBackground = panelBlend(mapped, t.alpha);
                if (isSelectionFill && !selectionBackground)
                    selectionBackground = panelBlend(mapped, t.alpha);
                return mapped;
            },
            out);
        return changed ? std::optional<std::string>(out) : std::optional<std::string>();
    });

    // Pass B: text against the fills chosen above.
    const double target = disabledRule ? 0.0 : 4.5;
    return rewriteBody(afterFills, parseDeclarations(afterFills), [&](const CssDeclaration& d) {
        Rgb background;
        if (d.name == "color") {
            background = ruleBackground.value_or(kPanelGrey);
        } else if (d.name == "selection-color" && selectionBackground) {
            background = *selectionBackground;
        } else {
            return std::optional<std::string>();
        }
        const std::string value = afterFills.substr(d.valueBegin, d.valueEnd - d.valueBegin);
        std::string out;
        const bool changed = rewriteValue(
            value, [&](const ColourToken& t) { return lightText(t.rgb, t.alpha, background, target); }, out);
        return changed ? std::optional<std::string>(out) : std::optional<std::string>();
    });
}

std::string lightenStyleSheet(const std::string& sheet)
{
    if (sheet.find('{') == std::string::npos)
        return rewriteDeclarations(std::string(), sheet, false);
    const std::vector<CssRule> rules = splitRules(sheet);
    if (rules.empty())
        return sheet;

    std::set<std::string> protectedKeys;
    for (const CssRule& rule : rules) {
        if (protectsToolGradient(rule)) {
            for (std::string& key : selectorKeys(rule.selector))
                protectedKeys.insert(std::move(key));
        }
    }

    std::string out;
    out.reserve(sheet.size() + sheet.size() / 8);
    std::size_t prev = 0;
    for (const CssRule& rule : rules) {
        out.append(sheet, prev, rule.open + 1 - prev);
        const std::vector<std::string> keys = selectorKeys(rule.selector);
        const bool isProtected = std::any_of(
            keys.begin(), keys.end(), [&](const std::string& k) { return protectedKeys.count(k) > 0; });
        out += isProtected ? rule.body : rewriteDeclarations(rule.selector, rule.body, false);
        prev = rule.close;
    }
    out.append(sheet, prev, std::string::npos);
    return out;
}

} // namespace qd::ui
