#pragma once

/// A class with a public member that carries no comment.
class Undocumented
{
public:
    int Add(int first, int second) const;
};
