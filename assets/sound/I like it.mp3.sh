# Praise voice after a finished step: "I like it!"
render() {
  praise "$1" "I like it!"
}
