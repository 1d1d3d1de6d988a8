// Keeps the fixture library non-empty while it has no other sources.
