// Placeholder: owner replaces this file.
