#pragma once

/// A class whose every public member carries a comment.
class Documented
{
public:
    /// Adds the two.
    /// \param first the one
    /// \param second the other
    /// \return their sum
    int Add(int first, int second) const;
};
