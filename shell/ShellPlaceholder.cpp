// Replaced as the shell arrives.
