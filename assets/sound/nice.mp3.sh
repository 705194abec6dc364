# Praise voice after a finished step: "Nice!"
render() {
  praise "$1" "Nice!"
}
