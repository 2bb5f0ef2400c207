// Keeps the test target buildable before any test exists.
