#pragma once

/// A class with a parameter documented under a name it does not have.
class Misnamed
{
public:
    /// Adds the two.
    /// \param first the one
    /// \param other the other
    int Add(int first, int second) const;
};
