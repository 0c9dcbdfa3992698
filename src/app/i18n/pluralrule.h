#pragma once

#include <QString>

#include <memory>

namespace mhs {

// The rule of a catalogue's Plural-Forms header ("nplurals=2; plural=(n > 1);"): which of a
// plural message's forms a number takes. The expression is C's, over the number n:
//   expr := or ['?' expr ':' expr]       or := and {'||' and}     and := eq {'&&' eq}
//   eq := rel {('==' | '!=') rel}        rel := sum {('<' | '>' | '<=' | '>=') sum}
//   sum := product {('+' | '-') product}  product := unary {('*' | '/' | '%') unary}
//   unary := '!' unary | '-' unary | '(' expr ')' | 'n' | decimal number
// A header that is missing or does not parse gives English's rule, n != 1 of two forms.
class PluralRule
{
public:
    PluralRule();
    explicit PluralRule(const QString &pluralForms);
    ~PluralRule();
    PluralRule(const PluralRule &other);
    PluralRule &operator=(const PluralRule &other);

    int count() const { return m_count; }
    // The form for `n`, below count().
    int index(unsigned long long n) const;

    struct Node;

private:
    int m_count = 2;
    std::shared_ptr<const Node> m_root; // nullptr for English's rule
};

} // namespace mhs
