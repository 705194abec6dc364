# Praise voice after a finished step: "Cool!"
render() {
  praise "$1" "Cool!"
}
