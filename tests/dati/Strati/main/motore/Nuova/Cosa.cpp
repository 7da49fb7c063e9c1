// An area folder that the order does not name.
