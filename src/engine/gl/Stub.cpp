// Keeps the GL back-end library non-empty while it has no sources of its own.
