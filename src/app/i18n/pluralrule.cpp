/*
 * Turns a Plural-Forms header into an expression tree and evaluates that tree for a number to
 * choose a message's form. The constructor matches the header, hands its expression to a
 * recursive-descent parser and keeps the count and the tree only when both are usable. Otherwise
 * the object stays as default-constructed, with no tree, and index() applies English's rule.
 * Parsing happens once; each later index() call only walks the finished tree, which is never
 * modified and may be shared between copies.
 */
#include "pluralrule.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace mhs {

// The kind fixes how many children there are: none for Number and N, one for Not and Negate, two
// for Binary, three for Choice. evaluate() indexes them unchecked, so a new kind must keep to
// this.
struct PluralRule::Node
{
    enum Kind { Number, N, Not, Negate, Binary, Choice } kind = Number;
    unsigned long long value = 0;
    QString op;
    std::vector<std::shared_ptr<const Node>> children;
};

namespace {

using NodePtr = std::shared_ptr<const PluralRule::Node>;

// Each precedence level is a method that calls the next tighter one for its operands. A null node
// means failure and passes up through every caller, so one bad operand rejects the whole
// expression.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    NodePtr parse()
    {
        NodePtr root = expression();
        skipBlanks();
        // Text left over rejects the rule: "n > 1 )" parses up to the parenthesis and still gives
        // nullptr.
        return root && m_at == m_text.size() ? root : nullptr;
    }

private:
    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text.at(m_at).isSpace())
            ++m_at;
    }
    // Moves past the token only on a match; after a refusal just blanks have been skipped, so the
    // caller can try another token at the same place.
    bool take(const char *token)
    {
        skipBlanks();
        const QLatin1String wanted(token);
        if (!QStringView(m_text).mid(m_at).startsWith(wanted))
            return false;
        // "<" is not the start of "<=", nor "!" of "!=".
        const qsizetype after = m_at + wanted.size();
        if (wanted.size() == 1 && after < m_text.size() && m_text.at(after) == QLatin1Char('=') &&
            QStringLiteral("<>!=").contains(wanted.at(0)))
            return false;
        m_at = after;
        return true;
    }
    static NodePtr node(PluralRule::Node::Kind kind, std::vector<NodePtr> children,
                        const QString &op = {}, unsigned long long value = 0)
    {
        auto made = std::make_shared<PluralRule::Node>();
        made->kind = kind;
        made->children = std::move(children);
        made->op = op;
        made->value = value;
        return made;
    }
    // One level of left-associative binary operators.
    template <typename Next>
    NodePtr binary(std::initializer_list<const char *> operators, Next next)
    {
        NodePtr left = (this->*next)();
        while (left) {
            const char *found = nullptr;
            for (const char *op : operators) {
                if (take(op)) {
                    found = op;
                    break;
                }
            }
            if (!found)
                return left;
            NodePtr right = (this->*next)();
            if (!right)
                return nullptr;
            // The result so far becomes the left child, so "n - 2 - 1" is (n - 2) - 1.
            left = node(PluralRule::Node::Binary, {left, right}, QLatin1String(found));
        }
        return left;
    }
    NodePtr expression()
    {
        // The early return leaves the depth raised, which does no harm because the null result
        // ends the whole parse. Each open parenthesis adds two levels, one here and one in
        // unary().
        if (++m_depth > 100)
            return nullptr; // nesting no catalogue needs
        NodePtr condition = orExpression();
        if (condition && take("?")) {
            NodePtr yes = expression();
            // Recursing for the last branch groups chains to the right: "n==1 ? 0 : n<5 ? 1 : 2"
            // tests n<5 only when n is not 1.
            NodePtr no = yes && take(":") ? expression() : nullptr;
            condition = no ? node(PluralRule::Node::Choice, {condition, yes, no}) : nullptr;
        }
        --m_depth;
        return condition;
    }
    NodePtr orExpression() { return binary({"||"}, &Parser::andExpression); }
    NodePtr andExpression() { return binary({"&&"}, &Parser::equality); }
    NodePtr equality() { return binary({"==", "!="}, &Parser::relation); }
    NodePtr relation() { return binary({"<=", ">=", "<", ">"}, &Parser::sum); }
    NodePtr sum() { return binary({"+", "-"}, &Parser::product); }
    NodePtr product() { return binary({"*", "/", "%"}, &Parser::unary); }
    NodePtr unary()
    {
        if (++m_depth > 100)
            return nullptr;
        NodePtr result;
        if (take("!")) {
            if (NodePtr operand = unary())
                result = node(PluralRule::Node::Not, {operand});
        } else if (take("-")) {
            if (NodePtr operand = unary())
                result = node(PluralRule::Node::Negate, {operand});
        } else if (take("(")) {
            NodePtr inner = expression();
            result = inner && take(")") ? inner : nullptr;
        } else if (take("n")) {
            result = node(PluralRule::Node::N, {});
        } else {
            skipBlanks();
            const qsizetype start = m_at;
            // Eighteen digits always fit in 64 bits. A nineteenth stays unread and makes the parse
            // fail, as no operator matches it.
            while (m_at < m_text.size() && m_text.at(m_at).isDigit() && m_at - start < 18)
                ++m_at;
            if (m_at > start)
                result = node(PluralRule::Node::Number, {}, {},
                              m_text.mid(start, m_at - start).toULongLong());
        }
        --m_depth;
        return result;
    }

    const QString &m_text;
    qsizetype m_at = 0;
    int m_depth = 0;
};

// All arithmetic is unsigned and wraps. Comparisons and logical operators yield 0 or 1, so "n !=
// 1" is itself a form index.
unsigned long long evaluate(const PluralRule::Node &node, unsigned long long n)
{
    using Node = PluralRule::Node;
    switch (node.kind) {
    case Node::Number:
        return node.value;
    case Node::N:
        return n;
    case Node::Not:
        return evaluate(*node.children[0], n) == 0;
    case Node::Negate:
        // Wraps for nonzero operands: -1 becomes the largest value, which index() turns into form
        // 0.
        return 0 - evaluate(*node.children[0], n);
    case Node::Choice:
        return evaluate(*node.children[0], n) != 0 ? evaluate(*node.children[1], n)
                                                   : evaluate(*node.children[2], n);
    case Node::Binary:
        break;
    }
    const unsigned long long a = evaluate(*node.children[0], n);
    // The right side of || and && is evaluated only when C would.
    if (node.op == QLatin1String("||"))
        return a != 0 || evaluate(*node.children[1], n) != 0;
    if (node.op == QLatin1String("&&"))
        return a != 0 && evaluate(*node.children[1], n) != 0;
    const unsigned long long b = evaluate(*node.children[1], n);
    const QString &op = node.op;
    if (op == QLatin1String("=="))
        return a == b;
    if (op == QLatin1String("!="))
        return a != b;
    if (op == QLatin1String("<"))
        return a < b;
    if (op == QLatin1String(">"))
        return a > b;
    if (op == QLatin1String("<="))
        return a <= b;
    if (op == QLatin1String(">="))
        return a >= b;
    if (op == QLatin1String("+"))
        return a + b;
    if (op == QLatin1String("-"))
        return a - b;
    if (op == QLatin1String("*"))
        return a * b;
    // A division by zero is no form: the first one.
    if (op == QLatin1String("/"))
        return b == 0 ? 0 : a / b;
    return b == 0 ? 0 : a % b;
}

} // namespace

PluralRule::PluralRule() = default;
PluralRule::~PluralRule() = default;
PluralRule::PluralRule(const PluralRule &other) = default;
PluralRule &PluralRule::operator=(const PluralRule &other) = default;

PluralRule::PluralRule(const QString &pluralForms)
{
    // At most three digits keep the count within an int, and the expression ends at the first
    // semicolon.
    static const QRegularExpression header(
        QStringLiteral("^\\s*nplurals\\s*=\\s*(\\d{1,3})\\s*;\\s*plural\\s*=([^;]*);?\\s*$"));
    const QRegularExpressionMatch match = header.match(pluralForms);
    if (!match.hasMatch())
        return;
    const int count = match.captured(1).toInt();
    const QString expression = match.captured(2);
    // A chain such as "n+n+n" deepens the tree without raising the parser's depth, so this length
    // also bounds the recursion in evaluate().
    if (expression.size() > 1000)
        return; // longer than any language's rule
    NodePtr root = Parser(expression).parse();
    if (count < 1 || !root)
        return;
    // Both members are set together, after every check, so a rejected header leaves the count of 2
    // that English's rule needs.
    m_count = count;
    m_root = std::move(root);
}

int PluralRule::index(unsigned long long n) const
{
    if (!m_root)
        return n == 1 ? 0 : 1;
    const unsigned long long form = evaluate(*m_root, n);
    // The comparison comes before the narrowing cast, so a huge value cannot shrink into a valid
    // index. With three forms, a result of 3 gives form 0.
    return form < static_cast<unsigned long long>(m_count) ? static_cast<int>(form) : 0;
}

} // namespace mhs
